#include "mainwindow/TabChange.h"

#include <QCoreApplication>

namespace mainwindow {

namespace {
// Set while the tab control is turned back to a module whose edit could not be written.
bool returningToEdit = false;
} // namespace

void handleTabChange(ui::MainState& state) {
    if (state.startUpDone()) {
        if (auto module = ui::moduleOfTab(state.currentTab())) {
            state.setCurrentModule(*module);
            state.showRecordCount(*module);
            state.setKeyPreview(true);
        } else if (state.currentTab() == ui::kSearchTab) {
            state.setRecordCountPanel(QCoreApplication::translate("mainwindow::TabChange", "Search Mode"));
            state.setKeyPreview(false);
        }
    }
    const ui::EditState edit = state.editState();
    if (returningToEdit || edit.mode != ui::EditMode::Editing || !state.saveCancelShown())
        return;
    if (state.source(edit.module).update() || state.source(edit.module).writeProblem().empty()) {
        state.editWrittenByTabChange();
        return;
    }
    // The file refused the edit (the user has been told why): back to the module, still in edit mode
    // with everything typed, so Save can be tried again or the edit cancelled.
    returningToEdit = true;
    state.setCurrentTab(ui::tabOf(edit.module));
    returningToEdit = false;
    state.setKeyPreview(false);
}

} // namespace mainwindow
