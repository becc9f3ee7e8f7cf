#pragma once

#include "ui/MainState.h"

namespace options {

// What both OK and start-up apply to the main window: the four custom captions, the Search tab's
// module boxes (ticked, never cleared) and its matching method.
void applyToMainWindow(ui::MainState& state);

// Start-up only: selects the startup tab; when several modules are marked the last of them wins, and
// when none is the tab is left as it is. Selecting the tab runs the tab-change handling.
void selectStartupTab(ui::MainState& state);

} // namespace options
