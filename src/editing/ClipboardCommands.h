#pragma once

#include "ui/MainState.h"

namespace editing {

// The Edit menu's Cut, Copy and Paste between the main window's focused text field and the clipboard.
class ClipboardCommands {
public:
    explicit ClipboardCommands(ui::MainState& state) : state_(state) {}

    void cut();
    void copy();
    void paste();

private:
    ui::MainState& state_;
};

} // namespace editing
