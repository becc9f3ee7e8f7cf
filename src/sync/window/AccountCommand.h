#pragma once

namespace ui {
class MainState;
}

namespace davsync {

// The main window's File, Sync Account... command: the account window over the window's own database.
class AccountCommand {
public:
    explicit AccountCommand(ui::MainState& state) : state_(state) {}

    // Shows the account window modally; refused, with the reason, when no organizer database is open.
    void run();

private:
    ui::MainState& state_;
};

} // namespace davsync
