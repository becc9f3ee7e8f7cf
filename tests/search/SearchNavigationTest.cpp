// Selecting a search result, Go to Selected Entry and Edit Selected Entry.
#include "SearchTabFixture.h"
#include "ui/BoundFields.h"

#include <QAction>
#include <QTest>

using namespace search_testing;
using store::Table;
using testing_support::records;
using ui::Module;

namespace {

// Searching these modules gives one "Target" row for each, in the order phone, calendar, journal.
// The row numbers in kFound rest on that.
const std::initializer_list<Module> kAllModules = {Module::Phone, Module::Calendar, Module::Journal};

// "Target" stands at a later position in each book: Phone/Address Book 2, Calendar/Scheduler 3,
// Journal/Diary 1.
store::NewDatabase booksWithTargets() {
    // "Target" occurs once in each book and never on the first record, so a move from the first
    // record to the result can be seen.
    return {.phone = records("FName", {"Ann", "Bob", "Target", "Dan"}),
            .planner = records("Event", {"Lunch", "Dentist", "Gym", "Target"}),
            .journal = records("Entry", {"Snow", "Target", "Rain"})};
}

// What a test expects after acting on one result row: the module it leads to, the record's
// position there and what the window then shows.
struct Found {
    int row;
    Module module;
    long position;
    const char* widget; // the bound field that holds "Target"
    QString location;
    QString recordCount;
};
// Each entry's row equals its index in the array, because the tests also look entries up by row
// number.
const Found kFound[] = {
    {0, Module::Phone, 2, "Text1", "Phone/Address Book - First Name", "4 Records"},
    {1, Module::Calendar, 3, "TextCalendarEvent", "Calendar/Scheduler - Event", "4 Records"},
    {2, Module::Journal, 1, "TextJournalNotes", "Journal/Diary - Entry", "3 Records"},
};

class SearchNavigationTest : public SearchTabTest {
protected:
    // The exact scan leaves each book on its last record. For the calendar that is position 3,
    // where its "Target" stands, so a test that checks a move has to place the books itself first.
    void startWithTargets() {
        start(booksWithTargets());
        search(kAllModules, Method::Specific, "Target");
        ASSERT_EQ(results().size(), 3u);
    }
    // Takes the books off the records where the scan left them. Without it the calendar would
    // stand on its target before any command was pressed.
    void moveAllToFirst() {
        for (Module module : ui::kModules)
            state().source(module).moveFirst();
    }
    long positionOf(Module module) { return state().source(module).absolutePosition(); }
};

TEST_F(SearchNavigationTest, SelectingAResultShowsItsLocationAndEnablesBothCommands) {
    startWithTargets();
    auto* goTo = find<QPushButton>("CommandSearchGoTo");
    auto* edit = find<QPushButton>("CommandSearchEdit");
    auto* label = find<QLabel>("Label32");
    // Three results are listed by now, yet both commands stay disabled until one of them is
    // selected.
    EXPECT_FALSE(goTo->isEnabled());
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_EQ(label->text(), "");
    // The rows are taken out of order, and row 2 comes last, so its location is the one that must
    // still show after the new search below.
    for (int row : {1, 0, 2}) {
        selectResult(row);
        EXPECT_EQ(label->text(), kFound[row].location);
        // The click goes to List1, and the other two lists have to follow it to the same row.
        EXPECT_EQ(find<QListWidget>("List2")->currentRow(), row);
        EXPECT_EQ(find<QListWidget>("list3")->currentRow(), row);
        EXPECT_TRUE(goTo->isEnabled());
        EXPECT_TRUE(edit->isEnabled());
    }
    // A new search keeps the location and the commands.
    search({Module::Phone}, Method::Specific, "Dan");
    EXPECT_EQ(label->text(), kFound[2].location);
    EXPECT_TRUE(goTo->isEnabled());
    EXPECT_TRUE(edit->isEnabled());
    // The new results have no selected row, although the label still shows the location selected
    // before.
    EXPECT_EQ(find<QListWidget>("List1")->selectedItems().size(), 0);
}

TEST_F(SearchNavigationTest, GoToShowsTheRecordOnItsModulesTab) {
    startWithTargets();
    for (const Found& found : kFound) {
        // The pass before ended on a module's tab, and the result lists can be clicked just on the
        // Search tab.
        state().setCurrentTab(ui::kSearchTab);
        moveAllToFirst();
        selectResult(found.row);
        press("CommandSearchGoTo");
        EXPECT_EQ(state().currentTab(), ui::tabOf(found.module));
        EXPECT_EQ(positionOf(found.module), found.position);
        EXPECT_EQ(ui::textOf(control(found.widget)), "Target");
        EXPECT_EQ(state().text23(), ui::moduleInfo(found.module).indicator);
        EXPECT_EQ(state().recordCountPanel(), found.recordCount);
        // Go to Selected Entry leaves key preview on. Edit Selected Entry, tested further down,
        // turns it off.
        EXPECT_TRUE(state().keyPreview());
        // The other books are not moved.
        for (Module other : ui::kModules) {
            if (other != found.module) {
                EXPECT_EQ(positionOf(other), 0);
            }
        }
    }
    EXPECT_TRUE(toolkit->messages.empty());
}

TEST_F(SearchNavigationTest, TabbingOntoGoToDoesNothingAndAKeyPressGoes) {
    startWithTargets();
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        state().setCurrentTab(ui::kSearchTab);
        moveAllToFirst();
        selectResult(1);
        auto* list = find<QListWidget>("List1");
        // Focus starts in the list so that the Tab key moves it to the button, as it would for a
        // user. Focus arriving there must neither change the tab nor move the book.
        list->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(list, Qt::Key_Tab);
        auto* goTo = find<QPushButton>("CommandSearchGoTo");
        // The key press below is meant for a focused button, so the test stops here if Tab led
        // elsewhere.
        ASSERT_EQ(window->focusWidget(), goTo);
        EXPECT_EQ(state().currentTab(), ui::kSearchTab);
        EXPECT_EQ(positionOf(Module::Calendar), 0);
        QTest::keyClick(goTo, key);
        EXPECT_EQ(state().currentTab(), ui::tabOf(Module::Calendar)) << key;
        EXPECT_EQ(positionOf(Module::Calendar), 3) << key;
    }
}

TEST_F(SearchNavigationTest, GoToAfterANewSearchShowsTheFirstRecordOfTheLastLocation) {
    startWithTargets();
    selectResult(1);
    // This clears the selected row but keeps the calendar location of row 1. The command then
    // still knows its module but has no position to go to.
    search({Module::Phone}, Method::Specific, "Dan");
    // Puts the calendar on a record other than the first, so that the move to position 0 shows.
    state().source(Module::Calendar).setAbsolutePosition(2);
    press("CommandSearchGoTo");
    EXPECT_EQ(state().currentTab(), ui::tabOf(Module::Calendar));
    EXPECT_EQ(positionOf(Module::Calendar), 0);
    EXPECT_EQ(control<QLineEdit>("TextCalendarEvent")->text(), "Lunch");
    // The scan left the phone book on the last of its four records, and Go to Selected Entry did
    // not touch it.
    EXPECT_EQ(positionOf(Module::Phone), 3);
}

TEST_F(SearchNavigationTest, EditPutsTheRecordIntoEditModeAndAChangeOfTabStoresIt) {
    startWithTargets();
    // Describes the widget that gets the focus when editing starts and the column it stores into.
    // For the calendar and the journal this is the date and not the field that holds "Target".
    struct Typing {
        Table table;
        const char* firstField;
        const char* firstColumn;
    };
    const Typing typing[] = {{Table::Phone, "Text1", "FName"},
                             {Table::Planner, "TextCalendarDate", "Date"},
                             {Table::Journal, "TextJournalDate", "Date"}};
    for (const Found& found : kFound) {
        const Typing& into = typing[found.row];
        state().setCurrentTab(ui::kSearchTab);
        // Turns the navigators on again, so that finding them disabled below is the work of this
        // pass's command and not left over from the previous one.
        state().setNavigatorsEnabled(true);
        moveAllToFirst();
        selectResult(found.row);
        press("CommandSearchEdit");
        EXPECT_EQ(state().currentTab(), ui::tabOf(found.module));
        EXPECT_EQ(positionOf(found.module), found.position);
        EXPECT_EQ(state().source(found.module).mode(), store::RecordSource::Mode::Editing);
        EXPECT_TRUE(state().saveCancelShown());
        EXPECT_TRUE(testing_support::menuAction(state(), "cancel")->isVisible());
        EXPECT_FALSE(state().keyPreview());
        EXPECT_EQ(state().text100(), ui::moduleInfo(found.module).indicator);
        EXPECT_EQ(state().text23(), ui::moduleInfo(found.module).indicator);
        for (Module module : ui::kModules)
            EXPECT_FALSE(state().source(module).navigatorEnabled());
        QWidget* first = control(into.firstField);
        ASSERT_EQ(window->focusWidget(), first);
        // The typed letters are added behind the present text. For the phone book, "Target"
        // becomes "TargetTyped", both in the widget and later in the table.
        const QString before = ui::textOf(first);
        QTest::keyClicks(first, "Typed");
        EXPECT_EQ(ui::textOf(first), before + "Typed");

        // Text100 names the module, so leaving the tab stores the edit.
        state().setCurrentTab(ui::kSearchTab);
        // Read at the result's position, which shows that the edit went to the selected record and
        // not to the first one, where the books were put before.
        EXPECT_EQ(organizer->table(into.table).at(found.position).at(into.firstColumn),
                  (before + "Typed").toStdString());
        EXPECT_FALSE(state().saveCancelShown());
    }
}

TEST_F(SearchNavigationTest, SaveAfterEditStoresTheRecordAtTheResultsPosition) {
    startWithTargets();
    selectResult(0);
    press("CommandSearchEdit");
    ASSERT_EQ(window->focusWidget(), control("Text1"));
    // Selecting the old text makes the typing replace it: the record ends as "Tara" and not as
    // "TargetTara".
    control<QLineEdit>("Text1")->selectAll();
    QTest::keyClicks(control("Text1"), "Tara");
    testing_support::menuAction(state(), "editsave")->trigger();
    const auto phone = organizer->table(Table::Phone);
    EXPECT_EQ(phone.at(2).at("FName"), "Tara");
    // The first record must be unchanged, so the save went to the record at the result's position.
    EXPECT_EQ(phone.at(0).at("FName"), "Ann");
    EXPECT_FALSE(state().saveCancelShown());
    EXPECT_TRUE(state().source(Module::Phone).navigatorEnabled());
    EXPECT_EQ(positionOf(Module::Phone), 2);
}

TEST_F(SearchNavigationTest, EditAfterANewSearchEditsTheModulesCurrentRecord) {
    startWithTargets();
    selectResult(2);
    search({Module::Phone}, Method::Specific, "Dan");
    // Position 2 is neither the first record nor the "Target" at 1, so a jump to either would be
    // noticed.
    state().source(Module::Journal).setAbsolutePosition(2);
    press("CommandSearchEdit");
    EXPECT_EQ(state().currentTab(), ui::tabOf(Module::Journal));
    // Unlike Go to Selected Entry, which falls back to the first record when no row is selected,
    // Edit Selected Entry stays on the record the book stands on.
    EXPECT_EQ(positionOf(Module::Journal), 2);
    EXPECT_EQ(state().source(Module::Journal).mode(), store::RecordSource::Mode::Editing);
    EXPECT_EQ(state().text100(), "3");
}

} // namespace
