#pragma once

#include "ui/MainState.h"

namespace options {

// What both OK and start-up apply to the main window: the four custom captions followed by ":", the
// Search tab's module boxes (ticked, never cleared) and its matching method. A control the main window
// does not have is skipped.
void applyToMainWindow(ui::MainState& state, ui::SettingsAccess& settings);

// Start-up only: selects the startup tab; when several modules are marked the last of them wins, and
// when none is the tab is left as it is. Selecting the tab runs the tab-change handling.
void selectStartupTab(ui::MainState& state, ui::SettingsAccess& settings);

} // namespace options
