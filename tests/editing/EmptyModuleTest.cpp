// A module whose table holds no record (only files written by other programs are so): Edit takes what is
// typed as a new entry, and Save stores it, rather than dropping it without a word.
#include "mainwindow/StartUp.h"
#include "support/MainWindowSupport.h"
#include "support/RecordingToolkit.h"
#include "support/TempOrganizer.h"
#include "ui/BoundFields.h"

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

} // namespace
