/*
 * Checks that the Print command writes the mark of the current record to the database at once and
 * looks after a single print window. The tests share a fixture with two records per module, run
 * the command on its MainState and read the tables afresh from the file, so a mark held only in
 * memory does not pass. Edits and additions in progress are covered, because the mark must not
 * force them into the file. The remaining tests follow the window through reuse and through three
 * ways of closing it, after which window() must be null.
 */
#include "printing/PrintCommand.h"

#include "support/TempOrganizer.h"
#include "ui/MainState.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <optional>

namespace {

using testing_support::TempOrganizer;
using ui::Module;

// Two records in each module, the second one current, none marked.
store::NewDatabase twoRecordsEach() {
    store::NewDatabase content;
    content.phone = {{{"FName", "Ann"}}, {{"FName", "Bea"}}};
    content.planner = {{{"Event", "Dentist"}}, {{"Event", "Party"}}};
    content.journal = {{{"Entry", "Rain"}}, {{"Entry", "Sun"}}};
    return content;
}

// Reads from the file by a relative name, so the current folder must be the organizer's. A missing
// row or field throws and fails the test. An unmarked record holds "", not "0".
std::string printflagOf(store::Table table, size_t index) {
    return store::readTable("Kestrova.mdb", table).at(index).at("printflag");
}

class PrintCommandTest : public testing::Test {
protected:
    PrintCommandTest()
        : organizer(twoRecordsEach()),
          state(store::openOrganizerDatabase(organizer.dir()).connection, organizer.dir()) {
        // Makes index 1 the current record in each module, which is the row the tests expect to be
        // marked.
        for (Module module : ui::kModules)
            state.source(module).moveLast();
    }
    // Runs before the members are destroyed, so windows still waiting for deletion go while the
    // state exists.
    ~PrintCommandTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The order matters: the organizer must exist before the state opens its database, and it is
    // destroyed after the state.
    TempOrganizer organizer;
    ui::MainState state;
};

struct IndicatorCase {
    const char* name;
    Module current;
    store::Table marked;
};

class PrintCommandIndicator : public PrintCommandTest, public testing::WithParamInterface<IndicatorCase> {};

TEST_P(PrintCommandIndicator, MarksTheCurrentRecordOfTheNamedModuleAtOnce) {
    state.setCurrentModule(GetParam().current);
    printing::PrintCommand command(state);
    command.run();
    // Looks at both rows of every module table, so a mark on the wrong record or in the wrong
    // module fails as well.
    for (store::Table table : store::kModuleTables) {
        const bool marked = GetParam().marked == table;
        EXPECT_EQ(printflagOf(table, 1), marked ? "1" : "") << store::tableName(table);
        EXPECT_EQ(printflagOf(table, 0), "") << store::tableName(table);
    }
    ASSERT_NE(command.window(), nullptr);
    EXPECT_TRUE(command.window()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintCommandIndicator,
                         testing::Values(IndicatorCase{"Phone", Module::Phone, store::Table::Phone},
                                         IndicatorCase{"Calendar", Module::Calendar, store::Table::Planner},
                                         IndicatorCase{"Journal", Module::Journal, store::Table::Journal}),
                         [](const testing::TestParamInfo<IndicatorCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PrintCommandTest, LeavesAnotherPendingChangeOfTheRecordPending) {
    state.setCurrentModule(Module::Calendar);
    store::RecordSource& planner = state.source(Module::Calendar);
    ASSERT_TRUE(planner.edit());
    ASSERT_TRUE(planner.setField("Event", "Changed"));
    printing::PrintCommand command(state);
    command.run();

    // The mark goes to the file alone: the stored Event is still "Party" while the source holds
    // "Changed" and stays dirty. The source must show the mark too, so that its copy agrees with
    // the file when the edit is written.
    const auto stored = store::readTable("Kestrova.mdb", store::Table::Planner).at(1);
    EXPECT_EQ(stored.at("Event"), "Party");
    EXPECT_EQ(stored.at("printflag"), "1");
    EXPECT_TRUE(planner.isDirty());
    EXPECT_EQ(planner.field("Event"), "Changed");
    EXPECT_EQ(planner.field("printflag"), "1");

    ASSERT_TRUE(planner.update());
    EXPECT_EQ(store::readTable("Kestrova.mdb", store::Table::Planner).at(1).at("Event"), "Changed");
}

// A record being added has no row to mark yet, so the mark waits with it: the table keeps 2 rows
// until update() and then gains a third that holds "1". Row 1, current before the addition, must
// stay unmarked.
TEST_F(PrintCommandTest, DuringAnAdditionTheMarkIsWrittenWithTheNewRecord) {
    state.setCurrentModule(Module::Journal);
    store::RecordSource& journal = state.source(Module::Journal);
    ASSERT_TRUE(journal.addNew());
    ASSERT_TRUE(journal.setField("Entry", "Snow"));
    printing::PrintCommand command(state);
    command.run();
    EXPECT_EQ(store::readTable("Kestrova.mdb", store::Table::Journal).size(), 2u);

    ASSERT_TRUE(journal.update());
    const auto rows = store::readTable("Kestrova.mdb", store::Table::Journal);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].at("Entry"), "Snow");
    EXPECT_EQ(rows[2].at("printflag"), "1");
    EXPECT_EQ(rows[0].at("printflag"), "");
    EXPECT_EQ(rows[1].at("printflag"), "");
}

// A later run must not clear earlier marks: row 1 is marked first, then row 0, and both keep "1".
TEST_F(PrintCommandTest, MarksAccumulateOverRecords) {
    state.setCurrentModule(Module::Phone);
    printing::PrintCommand command(state);
    command.run();
    ASSERT_TRUE(state.source(Module::Phone).moveFirst());
    command.run();
    EXPECT_EQ(printflagOf(store::Table::Phone, 0), "1");
    EXPECT_EQ(printflagOf(store::Table::Phone, 1), "1");
}

TEST_F(PrintCommandTest, SecondPrintKeepsTheOpenWindowAndItsSelections) {
    printing::PrintCommand command(state);
    command.run();
    printing::KestrovaPrint* window = command.window();
    ASSERT_NE(window, nullptr);
    // Both selections differ from the initial Option7 and Option4, so a rebuilt or reset window
    // would show. The second run must still mark the journal record although the window is already
    // open.
    window->findChild<QRadioButton*>("Option9")->setChecked(true);
    window->findChild<QRadioButton*>("Option5")->setChecked(true);

    state.setCurrentModule(Module::Journal);
    command.run();
    EXPECT_EQ(command.window(), window);
    EXPECT_TRUE(window->findChild<QRadioButton*>("Option9")->isChecked());
    EXPECT_TRUE(window->findChild<QRadioButton*>("Option5")->isChecked());
    EXPECT_EQ(printflagOf(store::Table::Journal, 1), "1");
}

// The test never shows the main window itself, so its visibility proves that Done did.
TEST_F(PrintCommandTest, DoneUnloadsTheWindowAndBringsBackTheMainWindow) {
    QMainWindow mainWindow;
    state.setWindow(&mainWindow);
    printing::PrintCommand command(state);
    command.run();
    QPointer<printing::KestrovaPrint> window = command.window();
    window->findChild<QRadioButton*>("Option8")->setChecked(true);

    window->findChild<QPushButton*>("Command2")->click();
    EXPECT_TRUE(mainWindow.isVisible());
    // Null already before the deferred deletion is delivered, so a run in between would not pick
    // up the closing window.
    EXPECT_EQ(command.window(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());

    command.run();
    ASSERT_NE(command.window(), nullptr);
    // Option8 was checked in the old window; the new one starts again at Option7.
    EXPECT_TRUE(command.window()->findChild<QRadioButton*>("Option7")->isChecked());
}

TEST_F(PrintCommandTest, ClosingFromTheMainWindowUnloadsThePrintWindow) {
    printing::PrintCommand command(state);
    command.run();
    QPointer<printing::KestrovaPrint> window = command.window();
    // Unlike Done or the frame, this deletes the window before returning, so no events need
    // delivering. The second call finds no window and must do nothing.
    command.closeWindow();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(command.window(), nullptr);
    command.closeWindow();
}

TEST_F(PrintCommandTest, ClosingThePrintWindowFromItsFrameUnloadsIt) {
    printing::PrintCommand command(state);
    command.run();
    QPointer<printing::KestrovaPrint> window = command.window();
    // Closing from the frame must make the command forget the window at once, though its deletion
    // comes later.
    window->close();
    EXPECT_EQ(command.window(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

} // namespace
