/*
 * Checks the print window: where its controls stand, which report file and destination its radio
 * buttons select, and what Print and Done lead to. The buttons decide selectedReportFile() and
 * selectedDestination(), and Print then either opens a preview or reports a missing file through
 * the recording toolkit. Reports are looked up in the current directory, so a test that needs one
 * copies it there first. Layout and selection are driven by tables, with one named test for each
 * row.
 */
#include "printing/KestrovaPrint.h"

#include "PrintingTestSupport.h"
#include "printing/ReportEngine.h"
#include "support/Placement.h"
#include "support/RecordingToolkit.h"
#include "support/TempOrganizer.h"
#include "ui/Twips.h"

#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using printing::KestrovaPrint;
using printing_test::closePreviews;
using printing_test::copyShippedReport;
using printing_test::openPreviews;
using testing_support::RecordingToolkit;
using testing_support::TempOrganizer;

class KestrovaPrintTest : public testing::Test {
protected:
    // Runs after the test's own objects are gone. Objects given to deleteLater() normally wait for
    // an event loop, which these tests do not keep running, so their deletion is forced here and
    // nothing is carried into the next test.
    void TearDown() override {
        closePreviews();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A missing control is recorded as a failure and returned as null. EXPECT is used because
    // ASSERT cannot leave a function that returns a value. Most callers use the result directly,
    // so a renamed control stops the run there.
    template <typename T> T* control(const KestrovaPrint& window, const char* name) {
        T* found = window.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

// Position and size are in twips, relative to the parent. The name also becomes the test's name,
// so it must be unique and made of letters and digits.
struct ControlCase {
    const char* name;
    const char* parent;
    const char* caption;
    int left, top, width, height;
};

class KestrovaPrintControls : public KestrovaPrintTest, public testing::WithParamInterface<ControlCase> {};

TEST_P(KestrovaPrintControls, StandWhereTheLayoutPutsThem) {
    const printing_test::OpenedDatabase opened;
    KestrovaPrint window(opened, QDir::currentPath(), {});
    const ControlCase& expected = GetParam();
    QWidget* widget = control<QWidget>(window, expected.name);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->parentWidget()->objectName(), expected.parent);
    QString caption;
    if (auto* box = qobject_cast<QGroupBox*>(widget))
        caption = box->title();
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        caption = button->text();
    EXPECT_EQ(caption, expected.caption);
    EXPECT_TRUE(testing_support::standsAt(
        widget, ui::twipsRect(expected.left, expected.top, expected.width, expected.height, &window)));
}

// Option4 and Option5 are children of the window although they stand inside Frame2, so their
// positions count from the window's corner: a left of 4140 is 150 twips inside the frame, which
// begins at 3990. The ampersand in a caption marks the shortcut letter and is part of the text
// compared.
INSTANTIATE_TEST_SUITE_P(
    Layout, KestrovaPrintControls,
    testing::Values(ControlCase{"Frame3", "KestrovaPrint", "Print From:", 90, 360, 5025, 705},
                    ControlCase{"Option7", "Frame3", "Phone/Address Book", 60, 300, 1845, 195},
                    ControlCase{"Option8", "Frame3", "Calendar/Scheduler", 1920, 300, 1725, 225},
                    ControlCase{"Option9", "Frame3", "Journal/Diary", 3690, 300, 1275, 225},
                    ControlCase{"Frame2", "KestrovaPrint", "Print to:", 3990, 1110, 1125, 1335},
                    ControlCase{"Option4", "KestrovaPrint", "Printer", 4140, 1560, 795, 195},
                    ControlCase{"Option5", "KestrovaPrint", "Screen", 4140, 1860, 855, 195},
                    ControlCase{"Command1", "KestrovaPrint", "&Print", 750, 1680, 1245, 405},
                    ControlCase{"Command2", "KestrovaPrint", "&Done", 2100, 1680, 1215, 405}),
    [](const testing::TestParamInfo<ControlCase>& info) { return std::string(info.param.name); });

TEST_F(KestrovaPrintTest, OpensOnPhoneAndPrinterWithItsCaptionAndSize) {
    const printing_test::OpenedDatabase opened;
    KestrovaPrint window(opened, QDir::currentPath(), {});
    EXPECT_EQ(window.windowTitle(), "Kestrova 95 Print Screen");
    // At 96 dpi, with 15 twips to a pixel, this is 348 by 195 pixels.
    EXPECT_EQ(window.size(), QSize(ui::twipsToPixels(5220, &window), ui::twipsToPixels(2925, &window)));
    EXPECT_FALSE(window.isModal());
    EXPECT_TRUE(control<QRadioButton>(window, "Option7")->isChecked());
    EXPECT_FALSE(control<QRadioButton>(window, "Option8")->isChecked());
    EXPECT_FALSE(control<QRadioButton>(window, "Option9")->isChecked());
    // One module and one destination are checked at the same time. Radio buttons exclude each
    // other only among siblings, and the modules sit in Frame3 while the destinations sit directly
    // on the window.
    EXPECT_TRUE(control<QRadioButton>(window, "Option4")->isChecked());
    EXPECT_FALSE(control<QRadioButton>(window, "Option5")->isChecked());
}

// Siblings are painted in the order of the children list, later ones on top. A frame after the
// buttons would cover them and take their clicks.
TEST_F(KestrovaPrintTest, DestinationFrameIsDrawnBehindItsButtons) {
    const printing_test::OpenedDatabase opened;
    KestrovaPrint window(opened, QDir::currentPath(), {});
    const QObjectList& children = window.children();
    // A missing frame would give index -1 and pass both comparisons, but control() has then
    // already recorded the failure.
    const auto frame = children.indexOf(control<QGroupBox>(window, "Frame2"));
    EXPECT_LT(frame, children.indexOf(control<QRadioButton>(window, "Option4")));
    EXPECT_LT(frame, children.indexOf(control<QRadioButton>(window, "Option5")));
}

struct SelectionCase {
    const char* module;
    const char* destination;
    const char* reportFile;
    // 1 stands for the printer (Option4), 0 for the screen (Option5).
    int destinationCode;
};

class KestrovaPrintSelections : public KestrovaPrintTest,
                                public testing::WithParamInterface<SelectionCase> {};

TEST_P(KestrovaPrintSelections, NameTheReportFileAndDestination) {
    const printing_test::OpenedDatabase opened;
    KestrovaPrint window(opened, QDir::currentPath(), {});
    control<QRadioButton>(window, GetParam().module)->click();
    control<QRadioButton>(window, GetParam().destination)->click();
    EXPECT_EQ(window.selectedReportFile(), QDir::currentPath() + "/" + GetParam().reportFile);
    EXPECT_EQ(window.selectedDestination(), GetParam().destinationCode);
    // Each checked button adds 1, so the sum shows that choosing one module released the one
    // chosen before.
    int modulesChecked = 0;
    for (const char* name : {"Option7", "Option8", "Option9"})
        modulesChecked += control<QRadioButton>(window, name)->isChecked();
    EXPECT_EQ(modulesChecked, 1);
    EXPECT_NE(control<QRadioButton>(window, "Option4")->isChecked(),
              control<QRadioButton>(window, "Option5")->isChecked());
}

// Option7 appears with both destinations to show that the report file depends on the module alone.
INSTANTIATE_TEST_SUITE_P(Cases, KestrovaPrintSelections,
                         testing::Values(SelectionCase{"Option7", "Option4", "kestph.rpt", 1},
                                         SelectionCase{"Option8", "Option5", "kestpl.rpt", 0},
                                         SelectionCase{"Option9", "Option4", "kestjo.rpt", 1},
                                         SelectionCase{"Option7", "Option5", "kestph.rpt", 0}),
                         [](const testing::TestParamInfo<SelectionCase>& info) {
                             // Both names are needed: Option7 occurs twice, and test names in a
                             // suite must not repeat.
                             return std::string(info.param.module) + info.param.destination;
                         });

TEST_F(KestrovaPrintTest, PrintToScreenShowsTheChosenModulesReport) {
    store::NewDatabase content;
    // Only the first entry carries the print flag, so Dentist has to appear in the report and
    // Picnic must stay out.
    content.planner = {{{"Event", "Dentist"}, {"printflag", "1"}}, {{"Event", "Picnic"}}};
    TempOrganizer organizer(content);
    copyShippedReport("kestpl.rpt");
    RecordingToolkit::Guard recorder;
    const printing_test::OpenedDatabase opened;
    KestrovaPrint window(opened, QDir::currentPath(), {});
    window.show();
    control<QRadioButton>(window, "Option8")->click();
    control<QRadioButton>(window, "Option5")->click();
    control<QPushButton>(window, "Command1")->click();

    EXPECT_TRUE(recorder->messages.empty());
    const auto previews = openPreviews();
    // ASSERT, because front() on an empty list is undefined.
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews.front()->reportFilePath(), QDir::currentPath() + "/kestpl.rpt");
    // The content is read only once the preview has come to rest; before that it may not be there
    // yet.
    ASSERT_TRUE(printing_test::waitUntilIdle(*previews.front()));
    ASSERT_NE(previews.front()->content(), nullptr);
    const QString text = previews.front()->content()->wholeDocument()->toPlainText();
    EXPECT_TRUE(text.startsWith("Calendar/Scheduler\n"));
    EXPECT_TRUE(text.contains("Event: Dentist"));
    EXPECT_FALSE(text.contains("Picnic"));
    EXPECT_TRUE(window.isVisible());
}

TEST_F(KestrovaPrintTest, PrintWithoutTheReportFileNamesTheMissingFile) {
    TempOrganizer organizer;
    RecordingToolkit::Guard recorder;
    const printing_test::OpenedDatabase opened;
    KestrovaPrint window(opened, QDir::currentPath(), {});
    // No button is chosen first, so Print works on the opening selection, the phone book, and asks
    // for kestph.rpt, which this test does not copy.
    control<QPushButton>(window, "Command1")->click();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].prompt,
              QStringLiteral("The report file \"%1/kestph.rpt\" cannot be used: it does not exist.")
                  .arg(QDir::currentPath()));
    EXPECT_EQ(recorder->messages[0].title, ui::kErrorTitle);
    EXPECT_TRUE(openPreviews().empty());
}

TEST_F(KestrovaPrintTest, DoneUnloadsTheWindowThenShowsTheMainWindow) {
    bool windowGoneWhenCalled = false;
    int calls = 0;
    // Declared before the window is created so that the callback can capture it by reference and
    // see the pointer assigned afterwards.
    QPointer<KestrovaPrint> window;
    window = new KestrovaPrint({}, QDir::currentPath(), [&] {
        ++calls;
        // The window is already hidden here but not yet destroyed, so it can still be asked. Its
        // deletion is deferred and happens at sendPostedEvents() below.
        windowGoneWhenCalled = !window->isVisible();
    });
    window->show();
    control<QPushButton>(*window, "Command2")->click();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(windowGoneWhenCalled);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

} // namespace
