// The edit-state transitions of the shared state, without a main window: what each step shows after it.
#include "ui/MainState.h"

#include "support/TempOrganizer.h"

#include <QAction>
#include <QLabel>
#include <functional>
#include <gtest/gtest.h>

namespace {

using testing_support::records;
using testing_support::TempOrganizer;
using ui::EditMode;
using ui::MainState;
using ui::Module;

// What a step should leave behind. The module is compared only while editing or adding, so
// Module::Phone in a Browsing row is just a filler.
struct Shown {
    EditMode mode;
    Module module;
    const char* text100;
    bool saveCancel;
    bool keyPreview;
    bool navigators;
    const char* panel;
};

struct Transition {
    const char* name;
    // This brings a new state to the starting point; the command after it is the step under test.
    std::function<void(MainState&)> from;
    std::function<void(MainState&)> command;
    Shown after;
};

// A shared state over a small organizer file, with Save, Cancel and the record-count panel of its own.
struct StateOverOrganizer {
    // The organizer is declared before the state because the state opens its file while being
    // constructed; in the same way the file's folder outlives the state.
    StateOverOrganizer()
        : organizer({.phone = records("FName", {"Ann", "Bob", "Cy"}),
                     .planner = records("Event", {"Dentist", "Lunch"}),
                     .journal = records("Entry", {"Snow"})}),
          state(store::openOrganizerDatabase(organizer.dir()).connection, organizer.dir()) {
        // Handed over in the body because the actions and the label are declared after the state
        // and do not exist yet when it is constructed.
        state.setSaveCancelActions(&save, &cancel);
        state.setRecordCountLabel(&panel);
        for (Module module : ui::kModules)
            state.source(module).moveFirst();
    }

    TempOrganizer organizer;
    MainState state;
    QAction save{"&Save"};
    QAction cancel{"&Cancel"};
    QLabel panel;
};

// The set-up is a separate struct so that the transition table can also build a new one for each
// row, outside the fixture.
class MainStateTest : public testing::Test, protected StateOverOrganizer {};

TEST_F(MainStateTest, EachTransitionShowsItsState) {
    const auto browsing = [](MainState&) {};
    const auto editingCalendar = [](MainState& s) { s.beginEdit(Module::Calendar); };
    const auto addingJournal = [](MainState& s) { s.beginAdd(Module::Journal); };
    // The counts after endEdit are those of the current module, not of the edited one: ending a
    // Calendar edit gives "3 Records", the phone records, though the planner has two. A write by
    // tab change is not the same as endEdit: it keeps "2" in text100, leaves the navigators and
    // key preview off and does not fill the panel.
    const Transition transitions[] = {
        {"nothing yet", browsing, browsing, {EditMode::Browsing, Module::Phone, "no", false, true, true, ""}},
        {"edit from browsing",
         browsing,
         [](MainState& s) { s.beginEdit(Module::Calendar); },
         {EditMode::Editing, Module::Calendar, "2", true, false, false, ""}},
        {"add from browsing",
         browsing,
         [](MainState& s) { s.beginAdd(Module::Journal); },
         {EditMode::Adding, Module::Journal, "new", true, false, false, ""}},
        {"end an edit",
         editingCalendar,
         [](MainState& s) { s.endEdit(); },
         {EditMode::Browsing, Module::Phone, "null", false, true, true, "3 Records"}},
        {"end an addition",
         addingJournal,
         [](MainState& s) { s.endEdit(); },
         {EditMode::Browsing, Module::Phone, "null", false, true, true, "3 Records"}},
        {"a tab change writes an edit",
         editingCalendar,
         [](MainState& s) { s.editWrittenByTabChange(); },
         {EditMode::Browsing, Module::Phone, "2", false, false, false, ""}},
        {"add while editing",
         editingCalendar,
         [](MainState& s) { s.beginAdd(Module::Phone); },
         {EditMode::Adding, Module::Phone, "new", true, false, false, ""}},
        {"edit while adding",
         addingJournal,
         [](MainState& s) { s.beginEdit(Module::Journal); },
         {EditMode::Editing, Module::Journal, "3", true, false, false, ""}},
    };
    for (const Transition& t : transitions) {
        // A new file and state for each row, so that no row starts from what an earlier one left.
        StateOverOrganizer fresh;
        MainState& s = fresh.state;
        t.from(s);
        t.command(s);
        EXPECT_EQ(s.editState().mode, t.after.mode) << t.name;
        if (t.after.mode != EditMode::Browsing)
            EXPECT_EQ(s.editState().module, t.after.module) << t.name;
        EXPECT_EQ(s.text100(), t.after.text100) << t.name;
        EXPECT_EQ(s.saveCancelShown(), t.after.saveCancel) << t.name;
        // Asks the action itself too, since the state's flag could change without the menu
        // following.
        EXPECT_EQ(fresh.cancel.isVisible(), t.after.saveCancel) << t.name;
        EXPECT_EQ(s.keyPreview(), t.after.keyPreview) << t.name;
        for (Module module : ui::kModules)
            EXPECT_EQ(s.source(module).navigatorEnabled(), t.after.navigators) << t.name;
        EXPECT_EQ(fresh.panel.text(), t.after.panel) << t.name;
    }
}

TEST_F(MainStateTest, EditAndAddOpenTheRecord) {
    store::RecordSource& calendar = state.source(Module::Calendar);
    state.beginEdit(Module::Calendar);
    EXPECT_EQ(calendar.mode(), store::RecordSource::Mode::Editing);
    // The edit opens on the record the source stands on, which is the first because the set-up
    // moved there.
    EXPECT_EQ(calendar.field("Event"), "Dentist");

    // Begun while the Calendar edit is still open. The new Journal record starts blank instead of
    // taking over "Snow".
    state.beginAdd(Module::Journal);
    EXPECT_EQ(state.source(Module::Journal).mode(), store::RecordSource::Mode::Adding);
    EXPECT_EQ(state.source(Module::Journal).field("Entry"), "");
}

TEST_F(MainStateTest, TheIndicatorAndGateFollowTheTypedState) {
    EXPECT_EQ(state.textl(), "Text24");
    state.finishStartUp();
    EXPECT_EQ(state.textl(), "l");
    const std::pair<Module, const char*> indicators[] = {
        {Module::Phone, "1"}, {Module::Calendar, "2"}, {Module::Journal, "3"}};
    for (const auto& [module, indicator] : indicators) {
        state.setCurrentModule(module);
        EXPECT_EQ(state.text23(), indicator);
    }
    // No edit is open here, yet endEdit still fills the panel. The loop left Journal as the
    // current module and it holds one entry, hence "1 Records", with the plural kept for one.
    state.endEdit();
    EXPECT_EQ(panel.text(), "1 Records");
}

} // namespace
