/*
 * Handles a tab change in two independent steps: the display follows the new tab while textl holds
 * "l", but a pending edit is written whatever the gate says.
 */
#include "ui/TabChange.h"

namespace ui {

void handleTabChange(MainState& state) {
    if (state.textl == QLatin1String("l")) {
        if (auto module = moduleOfTab(state.currentTab())) {
            state.text23 = moduleInfo(*module).indicator;
            state.showRecordCount(*module);
            state.setKeyPreview(true);
        } else if (state.currentTab() == kSearchTab) {
            state.setRecordCountPanel(QStringLiteral("Search Mode"));
            state.setKeyPreview(false);
        }
    }
    for (Module module : kModules) {
        if (state.text100 == moduleInfo(module).indicator &&
            state.isActionVisible(QStringLiteral("editsave"))) {
            // The source comes from text100, not from the tab, which may already show another
            // module.
            state.source(module).update();
            state.setActionVisible(QStringLiteral("editsave"), false);
            state.setActionVisible(QStringLiteral("cancel"), false);
        }
    }
}

} // namespace ui
