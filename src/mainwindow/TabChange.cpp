#include "mainwindow/TabChange.h"

namespace mainwindow {

void handleTabChange(ui::MainState& state) {
    if (state.startUpDone()) {
        if (auto module = ui::moduleOfTab(state.currentTab())) {
            state.setCurrentModule(*module);
            state.showRecordCount(*module);
            state.setKeyPreview(true);
        } else if (state.currentTab() == ui::kSearchTab) {
            state.setRecordCountPanel(QStringLiteral("Search Mode"));
            state.setKeyPreview(false);
        }
    }
    const ui::EditState edit = state.editState();
    if (edit.mode == ui::EditMode::Editing && state.saveCancelShown()) {
        state.source(edit.module).update();
        state.editWrittenByTabChange();
    }
}

} // namespace mainwindow
