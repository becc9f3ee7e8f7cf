#pragma once

#include "ui/MainState.h"

namespace ui {

// Runs after the current tab has changed: keeps Text23, the record-count panel and key preview in step
// with the tab (once start-up has opened the gate in textl), then writes an edit left pending on a module
// (not an addition) and hides Save and Cancel.
void handleTabChange(MainState& state);

} // namespace ui
