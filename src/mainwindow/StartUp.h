#pragma once

#include "mainwindow/KestrovaMain.h"

#include <filesystem>
#include <memory>

namespace mainwindow {

// The organizer's look for every window: its style, and the small sans-serif face of 8 points that the
// twips layouts are measured for.
void useOrganizerLook();

// Starts the organizer in its working folder: opens the folder's organizer database (a file it cannot
// use is reported and the window goes on with empty fields), shows the splash while the main window is
// built and its books positioned, applies the settings and selects the startup tab. The window is
// not shown yet.
std::unique_ptr<KestrovaMain> startOrganizer(const std::filesystem::path& folder);

} // namespace mainwindow
