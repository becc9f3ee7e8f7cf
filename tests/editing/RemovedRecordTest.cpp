// Two organizers on one file: the other one removes the record this window is changing. Whatever writes
// the change (Save, a tab change, closing the window) says so and asks whether to add what was typed as a
// new entry; Yes adds exactly those texts at the end and shows them, No keeps edit mode with the texts.
#include "mainwindow/StartUp.h"
#include "store/RecordSource.h"
#include "support/MainWindowSupport.h"
#include "support/RecordingToolkit.h"
#include "support/TempOrganizer.h"
#include "ui/BoundFields.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace testing_support;
using store::Table;
using ui::Module;

const QString kQuestion = QStringLiteral(
    "This entry was removed by another program while you changed it. Add what you typed as a new entry?");

// A module's record, its first field and a second one the test types into.
struct Fields {
    Module module;
    Table table;
    const char* firstName; // object name and field of the first text
    const char* firstColumn;
    const char* notesName;
    const char* notesColumn;
    const char* removedFirst; // the first text of the record the other organizer removes
};

const Fields kCalendar{Module::Calendar, Table::Planner, "TextCalendarEvent", "Event", "TextCalendarEntry",
                       "Notes",          "Lunch"};
const Fields kPhone{Module::Phone, Table::Phone, "Text1", "FName", "Text11", "HNotes", "Bob"};

class RemovedRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        organizer = std::make_unique<TempOrganizer>(
            store::NewDatabase{.phone = {{{"FName", "Ann"}},
                                         {{"FName", "Bob"}, {"LName", "Best"}, {"HNotes", "old"}},
                                         {{"FName", "Cy"}}},
                               .planner = {{{"Event", "Dentist"}},
                                           {{"Date", "1/3/96"}, {"Event", "Lunch"}, {"Notes", "old"}},
                                           {{"Event", "Tea"}}}});
        window = mainwindow::startOrganizer(organizer->dir());
        window->show();
    }

    ui::MainState& state() { return window->state(); }
    void run(const char* command) { menuAction(state(), command)->trigger(); }
    QWidget* field(const char* name) {
        auto* found = window->findChild<QWidget*>(name);
        EXPECT_TRUE(found && ui::isTextField(found)) << name;
        return found;
    }
    QString textIn(const char* name) { return ui::textOf(field(name)); }
    void type(const char* name, const QString& text) { ui::setTextOf(field(name), text); }

    // Opens the second record of the module for editing in this window and types into two fields; then
    // the other organizer, over its own connection to the file, removes that record.
    void editRecordTheOtherRemoves(const Fields& f) {
        state().setCurrentTab(ui::tabOf(f.module));
        ASSERT_TRUE(state().source(f.module).setAbsolutePosition(1));
        run("edit1");
        type(f.firstName, "Typed here");
        type(f.notesName, "typed notes");
        auto other = store::Connection::open(organizer->databasePath());
        store::RecordSource theirs(other, f.table);
        ASSERT_TRUE(theirs.findFirst(std::string(f.firstColumn) + "='" + f.removedFirst + "'"));
        ASSERT_TRUE(theirs.deleteCurrent());
    }

    std::vector<std::string> firstTexts(const Fields& f) const {
        std::vector<std::string> texts;
        for (const auto& record : organizer->table(f.table))
            texts.push_back(record.at(f.firstColumn));
        return texts;
    }

    void expectAskedOnce() {
        ASSERT_EQ(toolkit->messages.size(), 1u) << toolkit->prompts().join('\n').toStdString();
        EXPECT_EQ(toolkit->messages[0].prompt, kQuestion);
        EXPECT_EQ(toolkit->messages[0].style, ui::YesNo);
        EXPECT_EQ(toolkit->messages[0].title, ui::kConfirmationTitle);
        toolkit->messages.clear();
    }

    // Yes: the record at the end holds the removed record's texts with what was typed, the window
    // browses and shows it.
    void expectAddedAtTheEnd(const Fields& f, const std::vector<std::string>& othersBefore) {
        std::vector<std::string> expected = othersBefore;
        expected.push_back("Typed here");
        EXPECT_EQ(firstTexts(f), expected);
        const store::Record added = organizer->table(f.table).back();
        EXPECT_EQ(added.at(f.notesColumn), "typed notes");
        if (f.table == Table::Planner)
            EXPECT_EQ(added.at("Date"), "1/3/96");
        else
            EXPECT_EQ(added.at("LName"), "Best");
        EXPECT_FALSE(state().isEditing());
        EXPECT_FALSE(state().saveCancelShown());
        EXPECT_EQ(textIn(f.firstName), "Typed here");
        EXPECT_EQ(state().source(f.module).absolutePosition(), 2);
    }

    // No: still in edit mode on the same tab, the typed texts on screen, the file as the other left it.
    void expectKeptOnScreen(const Fields& f, const std::vector<std::string>& othersBefore) {
        EXPECT_EQ(firstTexts(f), othersBefore);
        EXPECT_TRUE(state().isEditing());
        EXPECT_TRUE(state().saveCancelShown());
        EXPECT_FALSE(state().keyPreview());
        EXPECT_EQ(state().currentTab(), ui::tabOf(f.module));
        EXPECT_EQ(textIn(f.firstName), "Typed here");
        EXPECT_EQ(textIn(f.notesName), "typed notes");
    }

    RecordingToolkit::Guard toolkit;
    std::unique_ptr<TempOrganizer> organizer;
    std::unique_ptr<mainwindow::KestrovaMain> window;
};

// Save writes through Update (Calendar/Scheduler) and through two moves (Phone/Address Book).
TEST_F(RemovedRecordTest, SaveAsksAndYesAddsWhatWasTyped) {
    for (const Fields& f : {kCalendar, kPhone}) {
        SCOPED_TRACE(f.firstName);
        const std::vector<std::string> others = f.module == Module::Phone
                                                    ? std::vector<std::string>{"Ann", "Cy"}
                                                    : std::vector<std::string>{"Dentist", "Tea"};
        editRecordTheOtherRemoves(f);
        toolkit->answers = {ui::ResultYes};
        run("editsave");
        expectAskedOnce();
        expectAddedAtTheEnd(f, others);
        EXPECT_EQ(state().recordCountPanel(), "3 Records");
    }
}

TEST_F(RemovedRecordTest, SaveAnsweredNoKeepsEditModeUntilCancelOrYes) {
    editRecordTheOtherRemoves(kCalendar);
    toolkit->answers = {ui::ResultNo};
    run("editsave");
    expectAskedOnce();
    expectKeptOnScreen(kCalendar, {"Dentist", "Tea"});

    // Closing the window now would lose the texts: it stays open, after asking again.
    toolkit->answers = {ui::ResultNo};
    EXPECT_FALSE(window->close());
    expectAskedOnce();
    expectKeptOnScreen(kCalendar, {"Dentist", "Tea"});

    // Saving again asks again, and Yes adds the entry.
    toolkit->answers = {ui::ResultYes};
    run("editsave");
    expectAskedOnce();
    expectAddedAtTheEnd(kCalendar, {"Dentist", "Tea"});
}

TEST_F(RemovedRecordTest, CancelAfterNoDropsTheTextsAndTheWindowClosesAsUsual) {
    editRecordTheOtherRemoves(kCalendar);
    toolkit->answers = {ui::ResultNo};
    run("editsave");
    expectAskedOnce();
    run("cancel");
    EXPECT_FALSE(state().isEditing());
    EXPECT_EQ(textIn(kCalendar.firstName), "Dentist");
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(toolkit->messages.empty()) << toolkit->prompts().join('\n').toStdString();
    EXPECT_EQ(firstTexts(kCalendar), (std::vector<std::string>{"Dentist", "Tea"}));
}

// A tab change writes an edit: the same question; No turns back to the edit, Yes adds and goes on.
TEST_F(RemovedRecordTest, ATabChangeAsksTheSame) {
    editRecordTheOtherRemoves(kCalendar);
    toolkit->answers = {ui::ResultNo};
    state().setCurrentTab(ui::tabOf(Module::Journal));
    expectAskedOnce();
    expectKeptOnScreen(kCalendar, {"Dentist", "Tea"});

    toolkit->answers = {ui::ResultYes};
    state().setCurrentTab(ui::tabOf(Module::Journal));
    expectAskedOnce();
    EXPECT_EQ(state().currentTab(), ui::tabOf(Module::Journal));
    EXPECT_FALSE(state().saveCancelShown());
    EXPECT_EQ(firstTexts(kCalendar), (std::vector<std::string>{"Dentist", "Tea", "Typed here"}));
    EXPECT_EQ(organizer->table(Table::Planner).back().at("Notes"), "typed notes");
}

// Closing the window writes the edit: Yes adds it before the window goes.
TEST_F(RemovedRecordTest, ClosingTheWindowAsksAndYesAdds) {
    editRecordTheOtherRemoves(kPhone);
    toolkit->answers = {ui::ResultYes};
    EXPECT_TRUE(window->close());
    expectAskedOnce();
    window.reset();
    EXPECT_TRUE(toolkit->messages.empty()) << toolkit->prompts().join('\n').toStdString();
    EXPECT_EQ(firstTexts(kPhone), (std::vector<std::string>{"Ann", "Cy", "Typed here"}));
    EXPECT_EQ(organizer->table(Table::Phone).back().at("HNotes"), "typed notes");
}

// Ended with nobody to answer (the session ends, a signal): nothing typed is lost, it is added.
TEST_F(RemovedRecordTest, EndingWithNobodyToAskAddsWhatWasTyped) {
    editRecordTheOtherRemoves(kCalendar);
    window.reset();
    EXPECT_TRUE(toolkit->messages.empty()) << toolkit->prompts().join('\n').toStdString();
    EXPECT_EQ(firstTexts(kCalendar), (std::vector<std::string>{"Dentist", "Tea", "Typed here"}));
    EXPECT_EQ(organizer->table(Table::Planner).back().at("Notes"), "typed notes");
}

// A change made while browsing (a Paste) is written by the next move: the same question; No stays on
// the record with the pasted text, Yes adds it at the end.
TEST_F(RemovedRecordTest, AMoveOffAPastedChangeAsksTheSame) {
    state().setCurrentTab(ui::tabOf(Module::Calendar));
    ASSERT_TRUE(state().source(Module::Calendar).setAbsolutePosition(1));
    auto* event = window->findChild<QLineEdit*>(kCalendar.firstName);
    ASSERT_NE(event, nullptr);
    event->setFocus(Qt::OtherFocusReason);
    event->setCursorPosition(0);
    QGuiApplication::clipboard()->setText("Pasted ");
    run("paste");
    ASSERT_EQ(event->text(), "Pasted Lunch");
    {
        auto other = store::Connection::open(organizer->databasePath());
        store::RecordSource theirs(other, Table::Planner);
        ASSERT_TRUE(theirs.setAbsolutePosition(1));
        ASSERT_TRUE(theirs.deleteCurrent());
    }
    auto* next = window->findChild<QAbstractButton*>("Data2Next");
    ASSERT_NE(next, nullptr);

    toolkit->answers = {ui::ResultNo};
    QTest::mouseClick(next, Qt::LeftButton);
    expectAskedOnce();
    EXPECT_EQ(event->text(), "Pasted Lunch");
    EXPECT_EQ(firstTexts(kCalendar), (std::vector<std::string>{"Dentist", "Tea"}));

    toolkit->answers = {ui::ResultYes};
    QTest::mouseClick(next, Qt::LeftButton);
    expectAskedOnce();
    EXPECT_EQ(firstTexts(kCalendar), (std::vector<std::string>{"Dentist", "Tea", "Pasted Lunch"}));
    EXPECT_EQ(organizer->table(Table::Planner).back().at("Notes"), "old");
    // The move stops on the entry just added, so what was pasted stays in view.
    EXPECT_EQ(event->text(), "Pasted Lunch");
    EXPECT_EQ(state().source(Module::Calendar).absolutePosition(), 2);
}

} // namespace
