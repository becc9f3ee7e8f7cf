/*
 * Drives the entry menu commands (edit1, new, editsave, cancel) through a real main window and
 * checks the window's mode, the records in the database file and the books that should not have
 * changed. The fixture's start() must run before any other helper, as it builds the temporary
 * organizer and the window the helpers use. Expected file contents are computed, not read back:
 * the starting constants are widened by wholeRecord, then the edited record is replaced or the new
 * one appended. A rule that runs through the expectations is that Save turns an empty notes field
 * into one blank, while notes already holding blanks or text keep them.
 */
#include "mainwindow/StartUp.h"
#include "support/MainWindowSupport.h"
#include "support/RecordingToolkit.h"
#include "support/TempOrganizer.h"
#include "ui/BoundFields.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace testing_support;
using store::Table;
using ui::Module;

namespace {

// Every field of the table, those not given empty, as the file holds a record.
store::Record wholeRecord(Table table, const store::Record& given) {
    // Walks the table's own field list, so a name in given that is not a column is dropped
    // silently, and a column missing from given becomes "". For {"FName", "Cy"} in Phone, LName
    // therefore comes out as "". Comparisons with the file are exact, so a record must pass
    // through here before it is compared.
    store::Record record;
    for (const auto& field : store::tableFields(table))
        record[field] = given.contains(field) ? given.at(field) : std::string();
    return record;
}

// Keeps the order given, which matters because the vectors are compared position by position with
// the table's rows.
std::vector<store::Record> wholeRecords(Table table, const std::vector<store::Record>& given) {
    std::vector<store::Record> records;
    for (const auto& record : given)
        records.push_back(wholeRecord(table, record));
    return records;
}

// Notes empty, holding blanks only, and holding text, so that Save's single blank shows where it belongs.
const std::vector<store::Record> kPhone = {
    {{"FName", "Ann"}, {"LName", "Lee"}, {"HNotes", ""}, {"BNotes", "  "}},
    {{"FName", "Bob"}, {"HPhone", "555-0101"}, {"HNotes", "gate code 12"}, {"BNotes", ""}},
    {{"FName", "Cy"}, {"HNotes", "x"}, {"BNotes", "y"}},
};
// The second record's Notes hold three blanks, which Save must leave alone; only the empty Notes
// of the first become a single blank.
const std::vector<store::Record> kPlanner = {
    {{"Date", "1/2/96"}, {"Event", "Dentist"}, {"Notes", ""}},
    {{"Date", "1/3/96"}, {"Event", "Lunch"}, {"Notes", "   "}},
};
// Entry is this table's notes field, so the first record is the one whose notes start empty.
const std::vector<store::Record> kJournal = {
    {{"Date", "1/1/96"}, {"Entry", ""}},
    {{"Date", "1/2/96"}, {"Entry", "Rain"}},
    {{"Date", "1/3/96"}, {"Entry", "Sun"}},
};

// There is no default label, so a compiler can warn when a module is added without a case here.
// Journal leaves the switch to reach the final return. The reference is to a namespace constant
// and stays valid throughout the test.
const std::vector<store::Record>& original(Module module) {
    switch (module) {
    case Module::Phone:
        return kPhone;
    case Module::Calendar:
        return kPlanner;
    case Module::Journal:
        break;
    }
    return kJournal;
}

// Members are destroyed in reverse order of declaration: the window goes first, then the organizer
// whose records it shows, then the toolkit guard. Keep that order when adding members.
class EntryCommandsTest : public ::testing::Test {
protected:
    // A fresh organizer and main window; the previous ones go first.
    void start(const store::NewDatabase& content = {
                   .phone = kPhone, .planner = kPlanner, .journal = kJournal}) {
        // Both resets come before the new organizer is made. Assignment alone would build the new
        // organizer while the old one still exists, since make_unique runs before the old object
        // is deleted.
        window.reset();
        organizer.reset();
        organizer = std::make_unique<TempOrganizer>(content);
        // The window opens on the process's current directory, while inFile() reads through
        // organizer. Both must be the same folder, so the organizer has to exist before
        // current_path() is read.
        window = mainwindow::startOrganizer(std::filesystem::current_path());
        window->show();
    }

    ui::MainState& state() { return window->state(); }
    QWidget* find(const QString& name) {
        // The check is non-fatal because gtest's fatal ones need a function returning void. A
        // missing widget is reported by name, and null still goes back to the caller.
        QWidget* found = window->findChild<QWidget*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    void trigger(const char* command) { testing_support::menuAction(state(), command)->trigger(); }

    // What the file holds for a module, and what it held at the start.
    std::vector<store::Record> inFile(Module module) const {
        // Reads through the organizer and not through the window's record source, so that a change
        // still pending in the window does not count as stored.
        return organizer->table(ui::moduleInfo(module).table);
    }
    std::vector<store::Record> originalWhole(Module module) const {
        return wholeRecords(ui::moduleInfo(module).table, original(module));
    }
    // The other books are as they were.
    void expectOthersUnchanged(Module changed) {
        // Compares with the default constants, so it holds only after start() was called without
        // content of its own.
        for (Module module : ui::kModules)
            if (module != changed) {
                EXPECT_EQ(inFile(module), originalWhole(module))
                    << ui::moduleInfo(module).sourceName.toStdString();
            }
    }

    // The marker tells the two kinds of entry apart: the module's indicator for an edit ("2" for
    // Calendar, "3" for Journal) and "new" for an addition. The source widgets of all modules must
    // be disabled, not just that of the book being changed.
    void expectEditMode(const QString& marker) {
        for (Module module : ui::kModules)
            EXPECT_FALSE(find(ui::moduleInfo(module).sourceName)->isEnabled());
        EXPECT_TRUE(state().saveCancelShown());
        EXPECT_TRUE(testing_support::menuAction(state(), "cancel")->isVisible());
        EXPECT_FALSE(state().keyPreview());
        EXPECT_EQ(state().text100(), marker);
    }
    // The opposite of expectEditMode. The idle marker is the literal text "null", not an empty
    // string. The count expected in the panel comes from the live source of the module passed in,
    // so that must be the module on show unless the Search tab is.
    void expectBrowseMode(Module module) {
        for (Module each : ui::kModules)
            EXPECT_TRUE(find(ui::moduleInfo(each).sourceName)->isEnabled());
        EXPECT_FALSE(state().saveCancelShown());
        EXPECT_FALSE(testing_support::menuAction(state(), "cancel")->isVisible());
        EXPECT_EQ(state().text100(), "null");
        // The Search tab keeps its phrase typable and its "Search Mode".
        const bool onSearchTab = state().currentTab() == ui::kSearchTab;
        EXPECT_EQ(state().keyPreview(), !onSearchTab);
        EXPECT_EQ(state().recordCountPanel(),
                  onSearchTab ? QString("Search Mode")
                              : ui::MainState::recordCountText(state().source(module).recordCount()));
    }
    // Types as the user does, into the field that has the caret.
    void typeInto(const QString& name, const QString& text) {
        // The caret goes to the end first, so the typed text is added after what the field holds.
        // Passing false to end() moves without selecting; a selection would be replaced by the
        // first key.
        QWidget* field = find(name);
        field->setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(field))
            line->end(false);
        if (auto* notes = qobject_cast<ui::MultiLineField*>(field))
            notes->moveCursor(QTextCursor::End);
        QTest::keyClicks(field, text);
    }

    RecordingToolkit::Guard toolkit;
    std::unique_ptr<TempOrganizer> organizer;
    std::unique_ptr<mainwindow::KestrovaMain> window;
};

// One edit of an existing record: the module, which record, which field gets typed text, and the record as
// the file holds it after Save.
struct EditCase {
    Module module;
    // Counted from 0, and also used as the index into the expected records.
    long position;
    const char* widget;
    const char* field;
    // The full record after Save, not just the changed field; columns left out are expected to be
    // empty. The text to type is derived from this too.
    store::Record saved;
};

TEST_F(EntryCommandsTest, EditThenSaveWritesTheRecordInEachModule) {
    // The notes show which fields Save touches. Ann's empty HNotes become " " while her two blanks
    // in BNotes stay two; Bob's empty BNotes become " " and his gate code is unchanged; Cy's notes
    // both hold text and stay as they are.
    const EditCase cases[] = {
        // The first Phone/Address Book record: Save steps back off it and forward again.
        {Module::Phone,
         0,
         "Text9",
         "LName",
         {{"FName", "Ann"}, {"LName", "Leeds"}, {"HNotes", " "}, {"BNotes", "  "}}},
        {Module::Phone,
         1,
         "Text4",
         "HPhone",
         {{"FName", "Bob"}, {"HPhone", "555-0101 ext 2"}, {"HNotes", "gate code 12"}, {"BNotes", " "}}},
        {Module::Phone, 2, "Text1", "FName", {{"FName", "Cyril"}, {"HNotes", "x"}, {"BNotes", "y"}}},
        {Module::Calendar,
         0,
         "TextCalendarEvent",
         "Event",
         {{"Date", "1/2/96"}, {"Event", "Dentist 9am"}, {"Notes", " "}}},
        {Module::Calendar,
         1,
         "TextCalendarEntry",
         "Notes",
         {{"Date", "1/3/96"}, {"Event", "Lunch"}, {"Notes", "   bring cake"}}},
        {Module::Journal, 0, "TextJournalNotes", "Entry", {{"Date", "1/1/96"}, {"Entry", "Cold"}}},
        {Module::Journal, 2, "TextJournalDate", "Date", {{"Date", "1/3/96 evening"}, {"Entry", "Sun"}}},
    };
    for (const EditCase& c : cases) {
        // A fresh organizer for every case, so that each expected result can start from the
        // original records.
        start();
        const auto& info = ui::moduleInfo(c.module);
        state().setCurrentTab(ui::tabOf(c.module));
        state().source(c.module).setAbsolutePosition(c.position);

        trigger("edit1");
        expectEditMode(info.indicator);
        // Edit puts the caret in the module's first field, whichever field the case types into
        // afterwards.
        EXPECT_EQ(window->focusWidget(), find(info.firstField)) << info.firstField.toStdString();
        const QString before = ui::textOf(find(c.widget));
        // Only the missing tail is typed, so the saved value must begin with what the field shows
        // now. With "Lee" shown and "Leeds" wanted, mid(3) gives "ds"; with an empty Entry the
        // whole of "Cold" is typed.
        const QString typed = QString::fromStdString(c.saved.at(c.field)).mid(before.size());
        typeInto(c.widget, typed);

        trigger("editsave");
        expectBrowseMode(c.module);
        EXPECT_EQ(state().source(c.module).absolutePosition(), c.position) << c.widget;
        EXPECT_EQ(ui::textOf(find(c.widget)).toStdString(), c.saved.at(c.field));
        // Only the record at c.position may differ from the start, and the number and order of
        // records must stay the same.
        auto expected = originalWhole(c.module);
        expected[c.position] = wholeRecord(info.table, c.saved);
        EXPECT_EQ(inFile(c.module), expected) << c.widget;
        expectOthersUnchanged(c.module);
        EXPECT_TRUE(toolkit->messages.empty());
    }
}

// One new record: the field typed into, and the record appended after Save.
struct NewCase {
    Module module;
    const char* widget;
    // Doubles as the text expected in the field after Save, which works because an addition starts
    // with empty fields.
    const char* text;
    store::Record saved;
};

TEST_F(EntryCommandsTest, NewThenSaveAppendsTheRecordAndShowsIt) {
    // Each case fills a single field. Notes not typed into are stored as one blank, so typing in
    // Text21 gives BNotes the text and HNotes " "; other untouched fields are stored empty.
    const NewCase cases[] = {
        {Module::Phone, "Text1", "Dora", {{"FName", "Dora"}, {"HNotes", " "}, {"BNotes", " "}}},
        {Module::Phone, "Text21", "met at the fair", {{"HNotes", " "}, {"BNotes", "met at the fair"}}},
        {Module::Calendar, "TextCalendarEvent", "Concert", {{"Event", "Concert"}, {"Notes", " "}}},
        {Module::Calendar, "TextCalendarEntry", "tickets at the door", {{"Notes", "tickets at the door"}}},
        {Module::Journal, "TextJournalNotes", "First snow", {{"Entry", "First snow"}}},
        {Module::Journal, "TextJournalDate", "2/2/96", {{"Date", "2/2/96"}, {"Entry", " "}}},
    };
    for (const NewCase& c : cases) {
        start();
        const auto& info = ui::moduleInfo(c.module);
        state().setCurrentTab(ui::tabOf(c.module));
        // Starting from the second record shows that New clears a record already on display, and
        // that Save moves to the end and not back to where the user was.
        state().source(c.module).setAbsolutePosition(1);
        const long count = state().source(c.module).recordCount();

        trigger("new");
        expectEditMode("new");
        EXPECT_EQ(window->focusWidget(), find(info.firstField));
        EXPECT_EQ(ui::textOf(find(info.firstField)), "");
        for (const QString& notes : info.notesFields)
            EXPECT_EQ(ui::textOf(find(notes)), "");
        typeInto(c.widget, c.text);

        trigger("editsave");
        expectBrowseMode(c.module);
        EXPECT_EQ(state().recordCountPanel(), ui::MainState::recordCountText(count + 1));
        // Positions start at 0, so the old count is the position of the appended record: with
        // three Phone records the new one is at 3 and the panel says "4 Records".
        EXPECT_EQ(state().source(c.module).absolutePosition(), count) << c.widget;
        EXPECT_EQ(ui::textOf(find(c.widget)), c.text);
        auto expected = originalWhole(c.module);
        expected.push_back(wholeRecord(info.table, c.saved));
        EXPECT_EQ(inFile(c.module), expected) << c.widget;
        expectOthersUnchanged(c.module);
    }
}

TEST_F(EntryCommandsTest, CancelDropsAnEditOrAnAdditionAndShowsTheFirstRecord) {
    for (Module module : ui::kModules) {
        for (const char* command : {"edit1", "new"}) {
            start();
            const auto& info = ui::moduleInfo(module);
            state().setCurrentTab(ui::tabOf(module));
            // Starts off the first record, so that the return to position 0 after Cancel is a real
            // move.
            state().source(module).setAbsolutePosition(1);
            trigger(command);
            typeInto(info.firstField, "typed then dropped");
            for (const QString& notes : info.notesFields)
                typeInto(notes, "dropped too");

            trigger("cancel");
            expectBrowseMode(module);
            EXPECT_EQ(state().source(module).absolutePosition(), 0) << command;
            EXPECT_EQ(state().source(module).recordCount(), static_cast<long>(original(module).size()));
            EXPECT_EQ(inFile(module), originalWhole(module))
                << info.sourceName.toStdString() << " " << command;
            expectOthersUnchanged(module);
            // The first record is shown as stored.
            const store::Record first = originalWhole(module).front();
            // The column behind each module's first field: FName for Phone, Date for the other
            // books. For Phone the field must show "Ann" again.
            const std::string firstField = module == Module::Phone ? "FName" : "Date";
            EXPECT_EQ(ui::textOf(find(info.firstField)).toStdString(), first.at(firstField));
        }
    }
}

TEST_F(EntryCommandsTest, EditAndNewFromTheSearchTabActOnTheModuleShownLast) {
    start();
    state().setCurrentTab(ui::tabOf(Module::Calendar));
    // Calendar is shown just before the search, so it is the module that Edit and New must pick
    // while the Search tab is in front.
    trigger("search");
    ASSERT_EQ(state().currentTab(), ui::kSearchTab);

    trigger("edit1");
    expectEditMode("2");
    EXPECT_EQ(state().text23(), "2");
    // The Search tab is still the current one after Save, so the text is set directly here and not
    // typed with the caret in the field.
    ui::setTextOf(find("TextCalendarEvent"), "Dentist moved");
    trigger("editsave");
    expectBrowseMode(Module::Calendar);
    EXPECT_EQ(state().currentTab(), ui::kSearchTab);
    auto expected = originalWhole(Module::Calendar);
    expected[0] =
        wholeRecord(Table::Planner, {{"Date", "1/2/96"}, {"Event", "Dentist moved"}, {"Notes", " "}});
    EXPECT_EQ(inFile(Module::Calendar), expected);

    trigger("new");
    expectEditMode("new");
    ui::setTextOf(find("TextCalendarWho"), "Ann");
    trigger("editsave");
    expectBrowseMode(Module::Calendar);
    EXPECT_EQ(state().source(Module::Calendar).recordCount(), 3);
    EXPECT_EQ(state().source(Module::Calendar).absolutePosition(), 2);
    // Appended to the expectation that already contains the edit, because both commands run on the
    // same organizer. Two records become three, with the new one at position 2.
    expected.push_back(wholeRecord(Table::Planner, {{"WithWho", "Ann"}, {"Notes", " "}}));
    EXPECT_EQ(inFile(Module::Calendar), expected);
    expectOthersUnchanged(Module::Calendar);
}

TEST_F(EntryCommandsTest, ATabChangeDuringAnEditWritesItAsTyped) {
    start();
    state().source(Module::Phone).setAbsolutePosition(1);
    trigger("edit1");
    typeInto("Text9", "Stone");
    // Leaving the tab stores the pending edit without the Save command, so the steps that belong
    // to Save are skipped: Bob's empty BNotes stay "" and do not become a blank.
    state().setCurrentTab(ui::tabOf(Module::Calendar));

    auto expected = originalWhole(Module::Phone);
    expected[1]["LName"] = "Stone"; // notes stay as they were: Save did not run
    EXPECT_EQ(inFile(Module::Phone), expected);
    expectOthersUnchanged(Module::Phone);
    // Neither expectEditMode nor expectBrowseMode fits this state, so its parts are checked one by
    // one. Save and Cancel are hidden and key preview is back, yet the marker is still "1" and
    // Data1 is still disabled.
    EXPECT_FALSE(state().saveCancelShown());
    EXPECT_FALSE(testing_support::menuAction(state(), "cancel")->isVisible());
    EXPECT_EQ(state().text100(), "1");
    EXPECT_FALSE(find("Data1")->isEnabled());
    EXPECT_TRUE(state().keyPreview());
    EXPECT_EQ(state().recordCountPanel(), "2 Records");
}

TEST_F(EntryCommandsTest, ATabChangeDuringAnAdditionLeavesItPendingUntilSave) {
    start();
    trigger("new");
    typeInto("Text1", "Dora");
    state().setCurrentTab(ui::tabOf(Module::Journal));
    // Unlike an edit, an addition is not written by the tab change: the file lacks Dora, and the
    // window keeps its "new" marker with Save and Cancel on show.
    EXPECT_EQ(inFile(Module::Phone), originalWhole(Module::Phone));
    EXPECT_TRUE(state().saveCancelShown());
    EXPECT_TRUE(testing_support::menuAction(state(), "cancel")->isVisible());
    EXPECT_EQ(state().text100(), "new");

    state().setCurrentTab(ui::tabOf(Module::Phone));
    EXPECT_EQ(ui::textOf(find("Text1")), "Dora");
    trigger("editsave");
    auto expected = originalWhole(Module::Phone);
    expected.push_back(wholeRecord(Table::Phone, {{"FName", "Dora"}, {"HNotes", " "}, {"BNotes", " "}}));
    EXPECT_EQ(inFile(Module::Phone), expected);
    EXPECT_EQ(ui::textOf(find("Text1")), "Dora");
    expectOthersUnchanged(Module::Phone);
}

TEST_F(EntryCommandsTest, EditAgainKeepsWhatWasTypedForSaveOrCancel) {
    for (const char* ending : {"editsave", "cancel"}) {
        start();
        state().setCurrentTab(ui::tabOf(Module::Journal));
        state().source(Module::Journal).setAbsolutePosition(1);
        trigger("edit1");
        typeInto("TextJournalNotes", " then snow");
        // A second Edit during an edit must neither reload the record nor store it. The text typed
        // before and after it ends up in the same Save, or is dropped by the same Cancel.
        trigger("edit1");
        expectEditMode("3");
        typeInto("TextJournalDate", " late");
        trigger(ending);

        auto expected = originalWhole(Module::Journal);
        // Converted to std::string because comparing two const char* values would compare
        // addresses and not text.
        if (std::string(ending) == "editsave")
            expected[1] = wholeRecord(Table::Journal, {{"Date", "1/2/96 late"}, {"Entry", "Rain then snow"}});
        EXPECT_EQ(inFile(Module::Journal), expected) << ending;
        expectOthersUnchanged(Module::Journal);
    }
}

TEST_F(EntryCommandsTest, SaveAndCancelOnABookOfOneRecordShowOneRecords) {
    for (const char* ending : {"editsave", "cancel"}) {
        // Gives a journal of its own, so the default constants do not describe this organizer and
        // expectOthersUnchanged is not used. With a single record, Save has no neighbour to step
        // to.
        start({.journal = {{{"Entry", "Only"}}}});
        state().setCurrentTab(ui::tabOf(Module::Journal));
        trigger("edit1");
        typeInto("TextJournalNotes", " one");
        trigger(ending);
        // The panel text does not change for a count of one, and both endings must leave the count
        // at one.
        EXPECT_EQ(state().recordCountPanel(), "1 Records");
        const std::string entry = std::string(ending) == "editsave" ? "Only one" : "Only";
        EXPECT_EQ(organizer->table(Table::Journal), wholeRecords(Table::Journal, {{{"Entry", entry}}}))
            << ending;
    }
}

} // namespace
