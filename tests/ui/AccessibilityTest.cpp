// Every window read by a screen reader: each text field, button, box and list it shows has a name, and no
// two share one, on every tab and in every window the organizer opens.
#include "exchange/ExportChooser.h"
#include "exchange/ImportSummaryWindow.h"
#include "mainwindow/StartUp.h"
#include "support/AccessibleControls.h"
#include "support/MainWindowSupport.h"
#include "support/RecordingToolkit.h"
#include "support/TempOrganizer.h"
#include "sync/window/AccountWindow.h"

#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Opens the organizer's windows one after another and runs the same accessibility check on each.
// The fixture starts an organizer on a temporary database; the tests then switch tabs or trigger
// menu actions, find the opened window among the visible top-level widgets by object name, and
// expect an empty problem list. Minimum control counts accompany many of the checks, because a
// window in which no controls were found would have no problems either. One test looks up single
// controls to compare their exact names.
QWidget* shownTopLevel(const QString& name) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name && widget->isVisible())
            return widget;
    return nullptr;
}

// One problem per line, and an empty string when there are none, so comparing with "" prints the
// whole list on failure.
std::string problemsOf(QWidget* window) {
    return accessibilityProblems(window).join('\n').toStdString();
}

class AccessibilityTest : public ::testing::Test {
protected:
    // release() hands the window to the fixture, which deletes it in the destructor body, while
    // the organizer and toolkit members still exist. The QPointer turns null if the window is
    // destroyed earlier, and deleting null does nothing.
    AccessibilityTest() : organizer({.phone = records("FName", {"Ann"})}) {
        window = mainwindow::startOrganizer(organizer.dir()).release();
        window->show();
    }
    ~AccessibilityTest() override { delete window.data(); }

    RecordingToolkit::Guard toolkit;
    TempOrganizer organizer;
    QPointer<mainwindow::KestrovaMain> window;
};

TEST_F(AccessibilityTest, EveryTabOfTheMainWindowNamesEachControlOnce) {
    for (int tab = 0; tab < 4; ++tab) {
        window->state().setCurrentTab(tab);
        SCOPED_TRACE("tab " + std::to_string(tab));
        EXPECT_GT(operableControls(window).size(), 3u);
        EXPECT_EQ(problemsOf(window), "");
    }
    // In edit mode too (Save and Cancel show, the navigators are off).
    window->state().setCurrentTab(0);
    // Editing changes which controls show, so names that were unique while browsing have to be
    // checked again.
    window->actions().edit->trigger();
    EXPECT_EQ(problemsOf(window), "");
}

// A control that is absent or on another tab gives "(not shown)", so a wrong tab fails with a
// readable value instead of a crash.
QString nameOf(QWidget* window, const QString& objectName) {
    for (const AccessibleControl& control : operableControls(window))
        if (control.objectName == objectName)
            return control.name;
    return QStringLiteral("(not shown)");
}

// Named by what the window shows beside them: the caption of a custom field as it changes, the label of
// the search phrase rather than its frame.
TEST_F(AccessibilityTest, FieldsAreNamedByTheirLabelsAndCustomFieldsByTheirCaptions) {
    EXPECT_EQ(nameOf(window, "Text1"), "First Name");
    EXPECT_EQ(nameOf(window, "Text13"), "Business Area Code");
    EXPECT_EQ(nameOf(window, "Text19"), window->state().caption(store::Caption::PhonePersonal));
    // The second caption names two fields: "Fax" becomes "Home Fax" on Text20 and "Business Fax"
    // on Text22, which keeps the names distinct. The third, "Room", appears on tab 1.
    window->state().settingsDisplay()->showCaptions({"Nickname", "Fax", "Room", "Mood"});
    EXPECT_EQ(nameOf(window, "Text19"), "Nickname");
    EXPECT_EQ(nameOf(window, "Text20"), "Home Fax");
    EXPECT_EQ(nameOf(window, "Text22"), "Business Fax");
    window->state().setCurrentTab(1);
    EXPECT_EQ(nameOf(window, "TextCalendarCustom"), "Room");
    window->state().setCurrentTab(3);
    EXPECT_EQ(nameOf(window, "textsearch"), "Search Phrase");
}

TEST_F(AccessibilityTest, TheWindowsTheMenusOpenNameEachControlOnce) {
    const std::pair<QAction*, const char*> windows[] = {{window->actions().options, "KestrovaCustom"},
                                                        {window->actions().print, "KestrovaPrint"},
                                                        {window->actions().about, "KestrovaAbout"}};
    for (const auto& [action, name] : windows) {
        SCOPED_TRACE(name);
        action->trigger();
        QWidget* opened = shownTopLevel(name);
        // Stops here if the window did not open, as the checks below would use a null pointer.
        ASSERT_NE(opened, nullptr);
        EXPECT_GT(operableControls(opened).size(), 0u);
        EXPECT_EQ(problemsOf(opened), "");
        opened->close();
    }
}

TEST_F(AccessibilityTest, TheBackupWindowNamesEachControlOnce) {
    window->actions().backup->trigger();
    // No event loop runs in this test, so objects waiting on deleteLater are destroyed here,
    // before the search for the window that backup opened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QWidget* utility = shownTopLevel("Kestrova");
    ASSERT_NE(utility, nullptr);
    EXPECT_EQ(problemsOf(utility), "");
    // The fixture deletes only its own window, so this one is deleted by the test.
    delete utility;
}

TEST(AccessibleWindows, TheExportChooserAndTheImportSummaryNameEachControlOnce) {
    exchange::ExportChooser chooser(ui::Module::Calendar);
    chooser.show();
    EXPECT_GT(operableControls(&chooser).size(), 2u);
    EXPECT_EQ(problemsOf(&chooser), "");

    formats::ImportSummary summary;
    // A default-constructed summary: the names must hold even when there is no import result to
    // show.
    exchange::ImportSummaryWindow window(summary, nullptr);
    window.show();
    EXPECT_EQ(problemsOf(&window), "");
}

TEST_F(AccessibilityTest, TheSyncAccountWindowNamesEachControlOnce) {
    // Lives on the stack, so it is destroyed when the test body ends, before the fixture deletes
    // the window whose connection it was given.
    davsync::AccountWindow account(window->state().connection(), window);
    account.show();
    EXPECT_GT(operableControls(&account).size(), 8u);
    EXPECT_EQ(problemsOf(&account), "");
}

} // namespace
