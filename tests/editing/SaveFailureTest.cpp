// A Save that the disk refuses is reported with the system's reason, and the entry stays in edit mode
// with everything typed, to be saved again; nothing is merged into another record.
#include "mainwindow/StartUp.h"
#include "support/FaultyDisk.h"
#include "support/MainWindowSupport.h"
#include "support/RecordingToolkit.h"
#include "support/TempOrganizer.h"
#include "ui/BoundFields.h"

#include <QLineEdit>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

using namespace testing_support;
using store::Table;
using ui::Module;

// Runs the same refused Save for editing and for adding, in two modules. An edit must change the
// record it began on and an addition must append exactly one, even though the first attempt
// failed.
TEST(SaveFailure, IsReportedAndKeepsTheEntryInEditModeUntilItCanBeSaved) {
    struct Case {
        const char* name;
        const char* command;
        Module module;
        Table table;
        const char* field;
        // The table column that the text box named in field is stored in; it is used to find the
        // typed text in the file.
        const char* column;
    };
    const Case cases[] = {
        {"edit an appointment", "edit1", Module::Calendar, Table::Planner, "TextCalendarEvent", "Event"},
        {"add an appointment", "new", Module::Calendar, Table::Planner, "TextCalendarEvent", "Event"},
        {"edit a person", "edit1", Module::Phone, Table::Phone, "Text9", "LName"},
        {"add a person", "new", Module::Phone, Table::Phone, "Text9", "LName"},
    };
    for (const Case& c : cases) {
        // The setup is repeated inside the loop, so each case has its own disk state, message
        // list, file and window, and nothing carries over from the case before.
        FaultyDisk::install();
        RecordingToolkit::Guard toolkit;
        TempOrganizer organizer(
            {.phone = records("FName", {"Ann", "Bob"}), .planner = records("Event", {"Dentist", "Lunch"})});
        auto window = mainwindow::startOrganizer(organizer.dir());
        window->show();
        // Taken before the command runs, so a record created early by "new" would show up as a
        // difference after the refused Save.
        const auto before = organizer.table(c.table);
        ui::MainState& state = window->state();
        state.setCurrentTab(ui::tabOf(c.module));
        menuAction(state, c.command)->trigger();
        auto* field = window->findChild<QLineEdit*>(c.field);
        ASSERT_NE(field, nullptr);
        field->setText("Typed on a full disk");
        {
            // Only this Save meets the full disk; the fault ends with the block.
            const FaultyDisk::Fault full(organizer.dir(), ENOSPC);
            menuAction(state, "editsave")->trigger();
        }
        ASSERT_EQ(toolkit->messages.size(), 1u) << c.name;
        EXPECT_EQ(toolkit->messages[0].title, ui::kErrorTitle) << c.name;
        EXPECT_TRUE(toolkit->messages[0].prompt.contains("Kestrova.mdb")) << c.name;
        EXPECT_TRUE(toolkit->messages[0].prompt.contains("space", Qt::CaseInsensitive))
            << c.name << ": " << toolkit->messages[0].prompt.toStdString();
        EXPECT_EQ(organizer.table(c.table), before) << c.name;
        EXPECT_TRUE(state.saveCancelShown()) << c.name;
        EXPECT_TRUE(state.isEditing()) << c.name;
        EXPECT_EQ(field->text(), "Typed on a full disk") << c.name;

        // Space again: the same Save stores the entry once, where it belongs.
        menuAction(state, "editsave")->trigger();
        // The list was not cleared, so a count still at 1 means that the second Save reported
        // nothing new.
        EXPECT_EQ(toolkit->messages.size(), 1u) << c.name;
        EXPECT_FALSE(state.isEditing()) << c.name;
        const auto after = organizer.table(c.table);
        const bool added = std::string(c.command) == "new";
        ASSERT_EQ(after.size(), before.size() + (added ? 1 : 0)) << c.name;
        // With two records at the start, an addition is expected at index 2, behind them, and an
        // edit at index 0, the record shown when the window opened.
        EXPECT_EQ(after.at(added ? before.size() : 0).at(c.column), "Typed on a full disk") << c.name;
        // Covers the records that were not typed into: both old ones after an addition, but from
        // index 1 after an edit, since index 0 was changed on purpose.
        for (std::size_t i = added ? 0 : 1; i < before.size(); ++i)
            EXPECT_EQ(after[i].at(c.column), before[i].at(c.column)) << c.name << " record " << i;
    }
}

} // namespace
