#pragma once

#include "ui/MainState.h"

namespace mainwindow {

// Runs after the current tab has changed: keeps the current module, the record-count panel and key
// preview in step with the tab (once start-up is done), then writes an edit left pending on a module
// (not an addition) and hides Save and Cancel.
void handleTabChange(ui::MainState& state);

} // namespace mainwindow
