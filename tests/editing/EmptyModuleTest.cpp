// A module whose table holds no record (only files written by other programs are so): Edit takes what is
// typed as a new entry, and Save stores it, rather than dropping it without a word.
#include "mainwindow/StartUp.h"
#include "support/MainWindowSupport.h"
#include "support/RecordingToolkit.h"
#include "support/TempOrganizer.h"
#include "ui/BoundFields.h"

#include <QProcess>
#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

namespace {

using namespace testing_support;
using store::Table;
using ui::Module;

// Removes every record of a table, as another program may leave it.
void emptyTable(const std::filesystem::path& file, Table table) {
    SQLite::Database db(file.string(), SQLite::OPEN_READWRITE);
    db.exec("DELETE FROM \"" + std::string(store::tableName(table)) + "\"");
}

TEST(EmptyModule, EditThenSaveStoresWhatWasTyped) {
    struct Case {
        Module module;
        Table table;
        const char* field;
        const char* column;
    };
    const Case cases[] = {
        {Module::Phone, Table::Phone, "Text1", "FName"},
        {Module::Calendar, Table::Planner, "TextCalendarEvent", "Event"},
        {Module::Journal, Table::Journal, "TextJournalNotes", "Entry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        RecordingToolkit::Guard toolkit;
        TempOrganizer organizer;
        emptyTable(organizer.databasePath(), c.table);
        auto window = mainwindow::startOrganizer(organizer.dir());
        window->show();
        ui::MainState& state = window->state();
        state.setCurrentTab(ui::tabOf(c.module));
        EXPECT_EQ(state.recordCountPanel(), "0 Records");

        menuAction(state, "edit1")->trigger();
        EXPECT_TRUE(state.isEditing());
        EXPECT_TRUE(state.saveCancelShown());
        QWidget* field = window->findChild<QWidget*>(c.field);
        ASSERT_TRUE(field && ui::isTextField(field));
        ui::setTextOf(field, "Typed into an empty book");
        menuAction(state, "editsave")->trigger();

        EXPECT_TRUE(toolkit->messages.empty()) << toolkit->prompts().join('\n').toStdString();
        EXPECT_FALSE(state.isEditing());
        const auto stored = organizer.table(c.table);
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].at(c.column), "Typed into an empty book");
        EXPECT_EQ(ui::textOf(field), "Typed into an empty book");
        EXPECT_EQ(state.recordCountPanel(), "1 Records");
    }
}

// A new organizer made for a person holds no blank entry: Entry, New makes the first record, the one the
// book opens on from then on.
TEST(EmptyModule, ANewOrganizerStartsWithEmptyBooksAndTheFirstEntryMadeIsTheFirstRecord) {
    RecordingToolkit::Guard toolkit;
    TempOrganizer folder{TempOrganizer::Empty{}};
    QProcess newdb;
    newdb.start(KESTROVA_NEWDB_PROGRAM, {QString::fromStdString(folder.dir().string())});
    ASSERT_TRUE(newdb.waitForFinished(30000));
    ASSERT_EQ(newdb.exitCode(), 0) << newdb.readAllStandardError().toStdString();
    for (const Table table : {Table::Phone, Table::Planner, Table::Journal})
        EXPECT_TRUE(folder.table(table).empty()) << store::tableName(table);
    EXPECT_EQ(folder.table(Table::Config).size(), 1u);

    {
        auto window = mainwindow::startOrganizer(folder.dir());
        window->show();
        ui::MainState& state = window->state();
        EXPECT_TRUE(toolkit->messages.empty()) << toolkit->prompts().join('\n').toStdString();
        EXPECT_EQ(state.recordCountPanel(), "0 Records");
        menuAction(state, "new")->trigger();
        ui::setTextOf(window->findChild<QWidget*>("Text1"), "First friend");
        menuAction(state, "editsave")->trigger();
        EXPECT_EQ(state.recordCountPanel(), "1 Records");
    }
    const auto phone = folder.table(Table::Phone);
    ASSERT_EQ(phone.size(), 1u);
    EXPECT_EQ(phone[0].at("FName"), "First friend");

    auto again = mainwindow::startOrganizer(folder.dir());
    EXPECT_EQ(ui::textOf(again->findChild<QWidget*>("Text1")), "First friend");
}

} // namespace
