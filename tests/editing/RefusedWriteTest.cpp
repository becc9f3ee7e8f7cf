// Every write the disk refuses, whichever command caused it, is reported with the file and the
// system's reason; the record stays where it was with what the user did, and the same command succeeds
// once the disk takes writes again.
#include "mainwindow/StartUp.h"
#include "support/FaultyDisk.h"
#include "support/MainWindowSupport.h"
#include "support/RecordingToolkit.h"
#include "support/TempOrganizer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace testing_support;
using store::Table;
using ui::Module;

// Every test follows one pattern: change something, let one command run while a Fault is alive,
// check what is on screen and in the file, then give the same command again without the fault.
// Members are destroyed in reverse order, so the window goes first, then the organizer, and the
// recording toolkit last.
class RefusedWriteTest : public ::testing::Test {
protected:
    // Each test starts on the Calendar tab at the first of two appointments, "Dentist". The window
    // has to be active because the paste helper relies on keyboard focus, which Qt gives only to a
    // widget in the active window.
    void SetUp() override {
        FaultyDisk::install();
        organizer = std::make_unique<TempOrganizer>(store::NewDatabase{
            .phone = records("FName", {"Ann", "Bob"}), .planner = records("Event", {"Dentist", "Lunch"})});
        window = mainwindow::startOrganizer(organizer->dir());
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        state().setCurrentTab(ui::tabOf(Module::Calendar));
        event = window->findChild<QLineEdit*>("TextCalendarEvent");
        ASSERT_NE(event, nullptr);
    }

    ui::MainState& state() { return window->state(); }
    void run(const char* command) { menuAction(state(), command)->trigger(); }
    void clickNext() { QTest::mouseClick(window->findChild<QAbstractButton*>("Data2Next"), Qt::LeftButton); }
    // A Paste while browsing: a change the next move writes.
    void pasteWhileBrowsing(const QString& text) {
        event->setFocus(Qt::OtherFocusReason);
        // With the cursor at the front, pasting "Pasted " into "Dentist" gives "Pasted Dentist",
        // the text the tests look for.
        event->setCursorPosition(0);
        QGuiApplication::clipboard()->setText(text);
        run("paste");
    }
    // Takes the texts from the organizer's table rather than from the window, so a test can tell
    // what was stored from what is merely displayed.
    std::vector<std::string> events() const {
        std::vector<std::string> texts;
        for (const auto& record : organizer->table(Table::Planner))
            texts.push_back(record.at("Event"));
        return texts;
    }
    // The one message a refused write gives: the file and the system's reason.
    void expectOneFullDiskMessage(const char* name) {
        // A failed ASSERT returns from this helper only. The check also protects the messages[0]
        // accesses below from an empty list.
        ASSERT_EQ(toolkit->messages.size(), 1u)
            << name << ": " << toolkit->prompts().join('\n').toStdString();
        EXPECT_EQ(toolkit->messages[0].title, ui::kErrorTitle) << name;
        EXPECT_TRUE(toolkit->messages[0].prompt.contains("Kestrova.mdb")) << name;
        EXPECT_TRUE(toolkit->messages[0].prompt.contains("no space left on device")) << name;
        // Emptying the list lets a later check for no messages speak about the retry alone.
        toolkit->messages.clear();
    }

    RecordingToolkit::Guard toolkit;
    std::unique_ptr<TempOrganizer> organizer;
    std::unique_ptr<mainwindow::KestrovaMain> window;
    QLineEdit* event = nullptr;
};

TEST_F(RefusedWriteTest, AMoveThatCannotWriteTheChangeStaysOnTheRecord) {
    pasteWhileBrowsing("Pasted ");
    {
        // The fault lasts until the closing brace, so just this click meets the full disk and the
        // checks after the block run without it.
        const FaultyDisk::Fault full(organizer->dir(), ENOSPC);
        clickNext();
    }
    expectOneFullDiskMessage("move");
    EXPECT_EQ(events(), (std::vector<std::string>{"Dentist", "Lunch"}));
    EXPECT_EQ(state().source(Module::Calendar).absolutePosition(), 0);
    EXPECT_EQ(event->text(), "Pasted Dentist");

    // The second click writes the pending paste and then moves, which is why the file now holds
    // "Pasted Dentist" while the field shows "Lunch".
    clickNext();
    EXPECT_TRUE(toolkit->messages.empty());
    EXPECT_EQ(events(), (std::vector<std::string>{"Pasted Dentist", "Lunch"}));
    EXPECT_EQ(event->text(), "Lunch");
}

TEST_F(RefusedWriteTest, ATabChangeThatCannotWriteTheEditReturnsToIt) {
    run("edit1");
    event->setText("Dentist moved");
    {
        const FaultyDisk::Fault full(organizer->dir(), ENOSPC);
        state().setCurrentTab(ui::tabOf(Module::Phone));
    }
    expectOneFullDiskMessage("tab change");
    // Tab and module are checked separately, since both have to return to Calendar for the later
    // Save to reach the edit.
    EXPECT_EQ(state().currentTab(), ui::tabOf(Module::Calendar));
    EXPECT_EQ(state().currentModule(), Module::Calendar);
    EXPECT_TRUE(state().isEditing());
    EXPECT_TRUE(state().saveCancelShown());
    EXPECT_FALSE(state().keyPreview());
    EXPECT_EQ(event->text(), "Dentist moved");
    EXPECT_EQ(events(), (std::vector<std::string>{"Dentist", "Lunch"}));

    run("editsave");
    EXPECT_TRUE(toolkit->messages.empty());
    EXPECT_FALSE(state().isEditing());
    EXPECT_EQ(events(), (std::vector<std::string>{"Dentist moved", "Lunch"}));
}

TEST_F(RefusedWriteTest, ARemovalTheDiskRefusesLeavesTheRecord) {
    // Moving to "Lunch" first makes the check meaningful: a window that fell back to the first
    // record after the refusal would show "Dentist".
    clickNext();
    toolkit->answers = {ui::ResultYes};
    {
        const FaultyDisk::Fault full(organizer->dir(), ENOSPC);
        run("remove");
    }
    // Two boxes are expected in order, the confirmation and then the disk error. Dropping the
    // first leaves the single message that the shared helper requires.
    ASSERT_EQ(toolkit->messages.size(), 2u) << toolkit->prompts().join('\n').toStdString();
    toolkit->messages.erase(toolkit->messages.begin()); // the question before the removal
    expectOneFullDiskMessage("remove");
    EXPECT_EQ(events(), (std::vector<std::string>{"Dentist", "Lunch"}));
    EXPECT_EQ(event->text(), "Lunch");
    EXPECT_EQ(state().recordCountPanel(), "2 Records");

    // The retry asks for confirmation again, so the answer is supplied again.
    toolkit->answers = {ui::ResultYes};
    run("remove");
    EXPECT_EQ(events(), (std::vector<std::string>{"Dentist"}));
    EXPECT_EQ(state().recordCountPanel(), "1 Records");
}

} // namespace
