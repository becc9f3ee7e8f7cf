/*
 * Drives the Remove command through the real main window and compares the boxes shown, the record
 * count panel and the stored tables with what each situation calls for. Each case calls start,
 * which builds a new organizer with a chosen deletion setting, then selects a tab and position,
 * sets an answer if one matters, and triggers the command. Expected tables are computed from the
 * same constants that fill the organizer, by dropping the removed position. The toolkit outlives
 * the windows opened by start, so its message list is cleared there. After most removals the
 * tables of the other modules are compared too, to catch a deletion that hits the wrong book.
 */
#include "mainwindow/StartUp.h"
#include "support/MainWindowSupport.h"
#include "support/RecordingToolkit.h"
#include "support/TempOrganizer.h"
#include "ui/BoundFields.h"

#include <QAction>
#include <QTest>
#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

using namespace testing_support;
using store::Table;
using ui::Module;

namespace {

const QString kQuestion = "Are you sure that you wish to remove this record?";
const QString kRefusal = "You must have at least one record!";

// Gives each record all fields of its table, with an empty string for those not listed, so that it
// can be compared with a record read back from the file. For example, {"FName", "Cy"} becomes a
// full Phone record in which every other field is empty. A name that is not a field of the table
// is dropped.
std::vector<store::Record> wholeRecords(Table table, const std::vector<store::Record>& given) {
    std::vector<store::Record> records;
    for (const auto& record : given) {
        store::Record filled;
        for (const auto& field : store::tableFields(table))
            filled[field] = record.contains(field) ? record.at(field) : std::string();
        records.push_back(filled);
    }
    return records;
}

// Three records per book let a test remove the first, middle or last one. Some give a field as ""
// and others leave it out; wholeRecords makes both forms equal.
const std::vector<store::Record> kPhone = {
    {{"FName", "Ann"}, {"HNotes", ""}}, {{"FName", "Bob"}, {"HPhone", "555-0101"}}, {{"FName", "Cy"}}};
const std::vector<store::Record> kPlanner = {{{"Date", "1/2/96"}, {"Event", "Dentist"}, {"Notes", ""}},
                                             {{"Date", "1/3/96"}, {"Event", "Lunch"}},
                                             {{"Date", "1/4/96"}, {"Event", "Concert"}, {"Notes", "row 5"}}};
const std::vector<store::Record> kJournal = {
    {{"Date", "1/1/96"}, {"Entry", "Snow"}}, {{"Date", "1/2/96"}, {"Entry", "Rain"}}, {{"Entry", "Sun"}}};

// Changes just DeleteConfirm and keeps the other defaults, so differences between cases come from
// that one text.
store::Record settingsWithDeletion(const std::string& setting) {
    store::Record settings = store::defaultSettings();
    settings["DeleteConfirm"] = setting;
    return settings;
}

class RemoveTest : public ::testing::Test {
protected:
    // A fresh organizer and main window; the previous ones go first. Before the window opens, the file may
    // be changed further (to leave a book empty).
    void start(const std::string& setting,
               store::NewDatabase content = {.phone = kPhone, .planner = kPlanner, .journal = kJournal},
               const char* emptiedTable = nullptr) {
        // The window is closed before the organizer it works on is destroyed, the reverse of the
        // order in which they are created.
        window.reset();
        organizer.reset();
        // This replaces any settings passed in content; the setting argument decides.
        content.settings = settingsWithDeletion(setting);
        organizer = std::make_unique<TempOrganizer>(content);
        if (emptiedTable) {
            // The connection closes at the end of this block, so it is gone before the window
            // starts.
            SQLite::Database db(organizer->databasePath().string(), SQLite::OPEN_READWRITE);
            db.exec(std::string("DELETE FROM ") + emptiedTable);
        }
        window = mainwindow::startOrganizer(std::filesystem::current_path());
        window->show();
        // Drops whatever was recorded while the old window closed and the new one opened, so
        // shown() lists only boxes from the test's own commands.
        toolkit->messages.clear();
    }

    ui::MainState& state() { return window->state(); }
    std::vector<store::Record> inFile(Module module) const {
        return organizer->table(ui::moduleInfo(module).table);
    }
    // Matches the file only for books that start filled with the default constants. A test that
    // passes other content for a book must not compare that book with this.
    static std::vector<store::Record> original(Module module) {
        switch (module) {
        case Module::Phone:
            return wholeRecords(Table::Phone, kPhone);
        case Module::Calendar:
            return wholeRecords(Table::Planner, kPlanner);
        case Module::Journal:
            break;
        }
        return wholeRecords(Table::Journal, kJournal);
    }
    // Works on its own copy, so calls can be nested. The position counts from 0 and must exist:
    // without(original(Module::Calendar), 1) leaves "Dentist" and "Concert".
    static std::vector<store::Record> without(std::vector<store::Record> records, long position) {
        records.erase(records.begin() + position);
        return records;
    }
    void expectOthersUnchanged(Module changed) {
        for (Module module : ui::kModules)
            if (module != changed) {
                EXPECT_EQ(inFile(module), original(module))
                    << ui::moduleInfo(module).sourceName.toStdString();
            }
    }
    // The message boxes shown, as prompt, style and title.
    std::vector<std::tuple<QString, int, QString>> shown() const {
        std::vector<std::tuple<QString, int, QString>> all;
        for (const auto& message : toolkit->messages)
            all.emplace_back(message.prompt, message.style, message.title);
        return all;
    }
    void remove() { testing_support::menuAction(state(), "remove")->trigger(); }

    // The declaration order matters: destruction runs backwards, so the window closes while both
    // the organizer and the toolkit still exist.
    RecordingToolkit::Guard toolkit;
    std::unique_ptr<TempOrganizer> organizer;
    std::unique_ptr<mainwindow::KestrovaMain> window;
};

// Built from kQuestion and kRefusal, so these two must stay below them: namespace-scope objects in
// one source file are initialised in the order of their definitions.
const std::tuple<QString, int, QString> kQuestionBox{kQuestion, ui::YesNo, ui::kConfirmationTitle};
const std::tuple<QString, int, QString> kRefusalBox{kRefusal, ui::OkOnly, ui::kErrorTitle};

// The stored deletion setting, the answer to the question, and whether the question comes and the
// record goes.
struct SettingCase {
    std::string stored;
    // Has no effect when the setting removes without asking.
    int answer;
    bool asks;
    bool removes;
};

// Starts from the middle record, "Lunch" at position 1. A removal must leave "Dentist" and
// "Concert" and go to position 0; a refusal must leave both the file and the position alone.
TEST_F(RemoveTest, TheSettingDecidesWhetherToAskAndWhetherToRemove) {
    const SettingCase cases[] = {
        {"yes", ui::ResultYes, true, true},
        {"yes", ui::ResultNo, true, false},
        {" yes ", ui::ResultYes, true, true},
        {"yes  ", ui::ResultNo, true, false},
        {"no", ui::ResultYes, false, true},
        {"  no ", ui::ResultYes, false, true},
        // Only "no" in any letter case removes without asking; every other text asks rather than
        // leaving Remove doing nothing.
        {"Yes", ui::ResultYes, true, true},
        {"No", ui::ResultYes, false, true},
        {" NO ", ui::ResultYes, false, true},
        {"", ui::ResultYes, true, true},
        {"", ui::ResultNo, true, false},
        {"YES", ui::ResultYes, true, true},
        {"nope", ui::ResultNo, true, false},
    };
    for (const SettingCase& c : cases) {
        start(c.stored);
        state().setCurrentTab(ui::tabOf(Module::Calendar));
        state().source(Module::Calendar).setAbsolutePosition(1);
        // A marker the program would not write itself: still reading "before" proves that the
        // panel was left untouched, while "2 Records" proves that it was refreshed.
        state().setRecordCountPanel("before");
        toolkit->answers = {c.answer};

        remove();
        std::vector<std::tuple<QString, int, QString>> expectedBoxes;
        if (c.asks)
            expectedBoxes.push_back(kQuestionBox);
        EXPECT_EQ(shown(), expectedBoxes) << "'" << c.stored << "'";
        if (c.removes) {
            EXPECT_EQ(inFile(Module::Calendar), without(original(Module::Calendar), 1))
                << "'" << c.stored << "'";
            EXPECT_EQ(state().source(Module::Calendar).absolutePosition(), 0);
            EXPECT_EQ(ui::textOf(testing_support::mainControl(state(), "TextCalendarEvent")), "Dentist");
            EXPECT_EQ(state().recordCountPanel(), "2 Records");
        } else {
            EXPECT_EQ(inFile(Module::Calendar), original(Module::Calendar)) << "'" << c.stored << "'";
            EXPECT_EQ(state().source(Module::Calendar).absolutePosition(), 1);
            EXPECT_EQ(state().recordCountPanel(), "before");
        }
        expectOthersUnchanged(Module::Calendar);
    }
}

TEST_F(RemoveTest, EachModuleLosesItsCurrentRecordAndShowsItsFirst) {
    for (Module module : ui::kModules) {
        start("no");
        state().setCurrentTab(ui::tabOf(module));
        // Position 2 is the last of three records, so after the removal the old position no longer
        // exists and the window has to move to a valid one.
        state().source(module).setAbsolutePosition(2);
        remove();
        EXPECT_TRUE(toolkit->messages.empty());
        EXPECT_EQ(inFile(module), without(original(module), 2))
            << ui::moduleInfo(module).sourceName.toStdString();
        EXPECT_EQ(state().source(module).absolutePosition(), 0);
        EXPECT_EQ(state().recordCountPanel(), "2 Records");
        expectOthersUnchanged(module);

        // Down to the one record the book must keep.
        remove();
        // The first removal took position 2 and went back to 0, so the second takes position 0.
        // The middle record is left, "Bob" in Phone or "Lunch" in Calendar.
        EXPECT_EQ(inFile(module), without(without(original(module), 2), 0));
        EXPECT_EQ(state().recordCountPanel(), "1 Records");
        remove();
        // Messages are not cleared between the three removals, so this also shows that the second
        // one brought no box.
        EXPECT_EQ(shown(), (std::vector{kRefusalBox}));
        EXPECT_EQ(inFile(module), without(without(original(module), 2), 0));
        EXPECT_EQ(state().recordCountPanel(), "1 Records");
    }
}

// A book with a single record: the question (when the setting asks) comes before the refusal.
struct OneRecordCase {
    std::string setting;
    int answer;
    std::vector<std::tuple<QString, int, QString>> boxes;
    // Starts as "before". The refusal refreshes it to "1 Records", whereas answering No ends the
    // command earlier and leaves it alone.
    QString panel;
};

// The record must survive in all three cases, in the file and on screen; the cases differ in the
// boxes and the panel.
TEST_F(RemoveTest, TheOnlyRecordOfABookIsNeverRemoved) {
    const OneRecordCase cases[] = {
        {"yes", ui::ResultYes, {kQuestionBox, kRefusalBox}, "1 Records"},
        {"yes", ui::ResultNo, {kQuestionBox}, "before"},
        {"no", ui::ResultYes, {kRefusalBox}, "1 Records"},
    };
    const std::vector<store::Record> only = {{{"Date", "1/1/96"}, {"Entry", "Only"}}};
    for (const OneRecordCase& c : cases) {
        start(c.setting, {.phone = kPhone, .planner = kPlanner, .journal = only});
        state().setCurrentTab(ui::tabOf(Module::Journal));
        state().setRecordCountPanel("before");
        toolkit->answers = {c.answer};
        remove();
        EXPECT_EQ(shown(), c.boxes) << c.setting;
        EXPECT_EQ(inFile(Module::Journal), wholeRecords(Table::Journal, only));
        EXPECT_EQ(ui::textOf(testing_support::mainControl(state(), "TextJournalNotes")), "Only");
        EXPECT_EQ(state().recordCountPanel(), c.panel) << c.setting;
        expectOthersUnchanged(Module::Journal);
    }
}

// The Journal rows are deleted before the window opens. The one-record refusal must not appear
// here, but the question still does when the setting asks, and the panel changing from "before" to
// "0 Records" shows that the command ran to its end.
TEST_F(RemoveTest, AnEmptyBookIsTriedWithoutAMessageOfItsOwn) {
    struct Case {
        std::string setting;
        std::vector<std::tuple<QString, int, QString>> boxes;
    };
    for (const Case& c : {Case{"no", {}}, Case{"yes", {kQuestionBox}}}) {
        start(c.setting, {.phone = kPhone, .planner = kPlanner, .journal = kJournal}, "Journal");
        state().setCurrentTab(ui::tabOf(Module::Journal));
        state().setRecordCountPanel("before");
        remove();
        EXPECT_EQ(shown(), c.boxes) << c.setting;
        EXPECT_TRUE(inFile(Module::Journal).empty());
        EXPECT_EQ(state().recordCountPanel(), "0 Records");
        expectOthersUnchanged(Module::Journal);
    }
}

// Removes the record under edit. Edit mode has to survive the removal with its Save and Cancel
// commands, and the later Save must not put the typed text into a neighbouring record.
TEST_F(RemoveTest, RemoveDuringEditModeLeavesEditModeInPlace) {
    start("no");
    state().setCurrentTab(ui::tabOf(Module::Calendar));
    state().source(Module::Calendar).setAbsolutePosition(1);
    testing_support::menuAction(state(), "edit1")->trigger();
    ui::setTextOf(testing_support::mainControl(state(), "TextCalendarEvent"), "Lunch with Bob");

    remove();
    // Kept for both comparisons: the file must look the same right after the removal and after
    // Save, so "Lunch with Bob" may not appear in "Dentist" or "Concert".
    const auto remaining = without(original(Module::Calendar), 1);
    EXPECT_EQ(inFile(Module::Calendar), remaining);
    EXPECT_TRUE(state().saveCancelShown());
    EXPECT_TRUE(testing_support::menuAction(state(), "cancel")->isVisible());
    EXPECT_EQ(state().text100(), "2");
    EXPECT_FALSE(state().keyPreview());
    // The record controls of all modules stay disabled, not just Calendar's, because the edit has
    // not ended.
    for (Module module : ui::kModules)
        EXPECT_FALSE(testing_support::mainControl(state(), ui::moduleInfo(module).sourceName)->isEnabled());
    EXPECT_EQ(state().recordCountPanel(), "2 Records");

    // The record being changed is gone; Save then changes no other record.
    testing_support::menuAction(state(), "editsave")->trigger();
    EXPECT_EQ(inFile(Module::Calendar), remaining);
    EXPECT_EQ(state().text100(), "null");
    expectOthersUnchanged(Module::Calendar);
}

// The search tab has no book of its own, so Remove must take the current record of Journal, its
// first. Afterwards the tab and its "Search Mode" panel stay as they were instead of showing a
// count.
TEST_F(RemoveTest, RemoveFromTheSearchTabActsOnTheModuleShownLast) {
    start("yes");
    state().setCurrentTab(ui::tabOf(Module::Journal));
    testing_support::menuAction(state(), "search")->trigger();
    // No answer is prepared although the setting asks; the checks below expect the removal to go
    // through all the same.
    remove();
    EXPECT_EQ(shown(), (std::vector{kQuestionBox}));
    EXPECT_EQ(inFile(Module::Journal), without(original(Module::Journal), 0));
    EXPECT_EQ(state().source(Module::Journal).recordCount(), 2);
    EXPECT_EQ(state().recordCountPanel(), "Search Mode");
    EXPECT_FALSE(state().keyPreview());
    EXPECT_EQ(state().currentTab(), ui::kSearchTab);
    expectOthersUnchanged(Module::Journal);
}

} // namespace
