// Text reaches a field only in edit mode, whichever way it comes; commands run from the Search tab keep
// the tab usable; F1 answers in every window.
#include "mainwindow/KestrovaLoad.h"
#include "mainwindow/StartUp.h"
#include "options/KestrovaCustom.h"
#include "options/OptionsController.h"
#include "printing/PrintCommand.h"
#include "support/MainWindowSupport.h"
#include "support/RecordingToolkit.h"
#include "support/SearchWait.h"
#include "support/TempOrganizer.h"
#include "ui/BoundFields.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace testing_support;
using store::Table;
using ui::Module;

// Drives a started organizer window, over a temporary folder holding two phone and two planner
// records, with synthetic input events and menu actions, then compares what the widgets show with
// what the tables hold. The fixture builds the folder first and the window over it, and a recorder
// notes the programs the organizer would start, which is how an opened help is detected. Checks on
// refused input also look at the stored table, since a field can look right while the wrong text
// was saved. The splash test at the end uses none of this and stands alone.
class OtherWaysInTest : public ::testing::Test {
protected:
    void SetUp() override {
        organizer = std::make_unique<TempOrganizer>(store::NewDatabase{
            .phone = records("FName", {"Ann", "Bob"}), .planner = records("Event", {"Dentist", "Lunch"})});
        window = mainwindow::startOrganizer(organizer->dir());
        window->show();
    }
    // A missing name is recorded as a failure, but the test goes on and gets null back: gtest's
    // ASSERT macros need a function returning void.
    template <typename T = QWidget> T* find(const QString& name) {
        T* found = window->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    ui::MainState& state() { return window->state(); }

    // Members are destroyed in reverse order, so the window goes first, while its folder and the
    // recorder still exist.
    RecordingToolkit::Guard toolkit;
    std::unique_ptr<TempOrganizer> organizer;
    std::unique_ptr<mainwindow::KestrovaMain> window;
};

// Text composed with dead keys or an input method.
void compose(QWidget* field, const QString& text) {
    QInputMethodEvent event;
    // A commit string with no preedit is how finished text arrives from an input method; no key
    // press is involved, so a guard on keys alone would miss it.
    event.setCommitString(text);
    QApplication::sendEvent(field, &event);
}

// Text dragged from another program and dropped on the field.
void drop(QWidget* field, const QString& text) {
    // A multi-line field takes drops on its viewport.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(field))
        field = area->viewport();
    // The drag events hold just a pointer to this data, so it has to outlive both sends.
    QMimeData data;
    data.setText(text);
    const QPoint at(4, 4);
    // Qt passes a drop on to the widget that accepted the drag-enter before it, so the enter must
    // come first, and a field that refuses it gets no drop.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &dropped);
}

TEST_F(OtherWaysInTest, ComposedOrDroppedTextReachesAFieldOnlyInEditMode) {
    struct Way {
        const char* name;
        const char* field;
        std::function<void(QWidget*)> bring;
    };
    const Way ways[] = {
        {"composed", "Text1", [](QWidget* f) { compose(f, QStringLiteral("é")); }},
        {"composed in notes", "Text11", [](QWidget* f) { compose(f, QStringLiteral("ñ")); }},
        {"dropped", "Text9", [](QWidget* f) { drop(f, QStringLiteral("Dropped")); }},
        {"dropped in notes", "Text21", [](QWidget* f) { drop(f, QStringLiteral("Dropped")); }},
    };
    for (const Way& way : ways) {
        QWidget* field = find(way.field);
        field->setFocus();
        const QString before = ui::textOf(field);
        way.bring(field);
        EXPECT_EQ(ui::textOf(field), before) << way.name;
        // A move would have stored anything that got in.
        QTest::mouseClick(find("Data1Next"), Qt::LeftButton);
        // Going back to the first record lets the edit below act on the record whose text was kept
        // in before.
        QTest::mouseClick(find("Data1First"), Qt::LeftButton);
        EXPECT_EQ(organizer->table(Table::Phone).at(0).at("FName"), "Ann") << way.name;

        // The same input must now change the field, which proves that the event does arrive and
        // that the mode alone held it back. Cancel then restores the text and leaves edit mode for
        // the next way.
        window->actions().edit->trigger();
        field->setFocus();
        way.bring(field);
        EXPECT_NE(ui::textOf(field), before) << way.name << " in edit mode";
        window->actions().cancel->trigger();
        EXPECT_EQ(ui::textOf(field), before) << way.name;
    }
    // The check inside the loop reads FName alone; this one also covers text stored in other
    // columns. The fixture filled in no last name or notes, so those must still be empty.
    const auto phone = organizer->table(Table::Phone);
    for (const char* column : {"FName", "LName", "HNotes", "BNotes"})
        EXPECT_EQ(phone.at(0).at(column), column == std::string("FName") ? "Ann" : "") << column;
}

TEST_F(OtherWaysInTest, EditSelectedEntryWithNoResultSelectedDoesNothing) {
    state().setCurrentTab(ui::kSearchTab);
    find<QCheckBox>("Check1")->setChecked(true);
    find<QRadioButton>("Option2")->setChecked(true);
    QTest::keyClicks(find("textsearch"), "Bob");
    find<QPushButton>("Command1")->click();
    // The search goes on after the click returns, so the list is counted once it has ended.
    ASSERT_TRUE(testing_support::waitForSearchToEnd(*window));
    auto* found = find<QListWidget>("List1");
    ASSERT_EQ(found->count(), 1);
    found->setCurrentRow(0);
    // Ctrl+click takes the selection away again.
    QTest::mouseClick(found->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      found->visualItemRect(found->item(0)).center());
    // In Qt a row can stay current without being selected, so the button must go by the selection
    // and not by the current row.
    ASSERT_TRUE(found->selectedItems().isEmpty());

    find<QPushButton>("CommandSearchEdit")->click();
    EXPECT_EQ(state().currentTab(), ui::kSearchTab);
    EXPECT_EQ(state().editState().mode, ui::EditMode::Browsing);
    EXPECT_FALSE(state().saveCancelShown());
    for (Module module : ui::kModules)
        EXPECT_TRUE(state().source(module).navigatorEnabled());
}

TEST_F(OtherWaysInTest, CommandsRunFromTheSearchTabKeepItUsable) {
    struct Run {
        const char* name;
        std::function<void(mainwindow::KestrovaMain&)> commands;
        // Counted from the two records of the fixture: a saved new one makes 3, a cancelled or
        // still unsaved one leaves 2, and a removal leaves 1.
        std::size_t phoneRecords;
    };
    const Run runs[] = {
        {"new, then save",
         [](auto& w) {
             w.actions().addNew->trigger();
             w.actions().save->trigger();
         },
         3},
        {"new, then cancel",
         [](auto& w) {
             w.actions().addNew->trigger();
             w.actions().cancel->trigger();
         },
         2},
        {"new", [](auto& w) { w.actions().addNew->trigger(); }, 2},
        {"remove", [](auto& w) { w.actions().remove->trigger(); }, 1},
    };
    for (const Run& run : runs) {
        // gtest has called this once for the whole test; calling it again gives each run two fresh
        // records, so one run's save or removal doesn't shift the next one's count.
        SetUp();
        state().setCurrentTab(ui::kSearchTab);
        run.commands(*window);
        EXPECT_FALSE(state().keyPreview()) << run.name;
        EXPECT_EQ(state().recordCountPanel(), "Search Mode") << run.name;
        auto* phrase = find<QLineEdit>("textsearch");
        phrase->setFocus();
        // The phrase starts with p on purpose, the letter that must be typed into the field and
        // not open the help.
        QTest::keyClicks(phrase, "pen");
        EXPECT_EQ(phrase->text(), "pen") << run.name;
        EXPECT_TRUE(toolkit->starts.empty()) << run.name << ": a typed p opened the help";
        EXPECT_EQ(organizer->table(Table::Phone).size(), run.phoneRecords) << run.name;
        // The recorder isn't renewed by SetUp, so a start left here would be blamed on the next
        // run.
        toolkit->starts.clear();
    }
}

TEST_F(OtherWaysInTest, F1OpensTheHelpFromEveryWindow) {
    window->optionsController().showOptions();
    window->printCommand().run();
    window->actions().about->trigger();
    const std::pair<const char*, QWidget*> windows[] = {
        {"Options", window->optionsController().window()},
        {"Print", window->printCommand().window()},
        {"About", nullptr},
        {"main", window.get()},
    };
    for (auto [name, shown] : windows) {
        // About has no accessor used here, so its null entry is filled by looking for a visible
        // top-level window with its object name.
        if (!shown)
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->objectName() == "KestrovaAbout" && top->isVisible())
                    shown = top;
        ASSERT_NE(shown, nullptr) << name;
        // Emptied for each window, so that the single start expected below can come from this key
        // press alone.
        toolkit->starts.clear();
        // A real key press goes to the widget with the focus, so F1 must work from there too, not
        // just when sent to the window itself.
        QWidget* target = shown->focusWidget() ? shown->focusWidget() : shown;
        QTest::keyClick(target, Qt::Key_F1);
        ASSERT_EQ(toolkit->starts.size(), 1u) << name;
        EXPECT_EQ(toolkit->starts[0].arguments, QStringList{"kestrova.hlp"}) << name;
        // The help file is passed by its bare name, so the working directory has to be the
        // organizer's folder.
        EXPECT_EQ(toolkit->starts[0].workingDirectory, QString::fromStdString(organizer->dir().string()))
            << name;
    }
}

TEST(Splash, CoversTheScreenWithoutAWindowManager) {
    mainwindow::KestrovaLoad splash;
    splash.showCoveringScreen();
    // Stops here on null, because the next check dereferences the screen.
    ASSERT_NE(splash.screen(), nullptr);
    EXPECT_EQ(splash.geometry(), splash.screen()->availableGeometry());
    EXPECT_TRUE(splash.isVisible());
}

} // namespace
