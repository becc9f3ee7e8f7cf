/*
 * Opens the account window over the main window's own database connection; the check for a usable
 * database comes first, because the window reads its stored choices as soon as it is constructed.
 */
#include "sync/window/AccountCommand.h"

#include "sync/window/AccountWindow.h"
#include "ui/MainState.h"
#include "ui/Toolkit.h"

#include <QCoreApplication>

namespace davsync {

void AccountCommand::run() {
    if (!state_.databaseUsable()) {
        ui::msgBox(QCoreApplication::translate(
                       "davsync::AccountCommand",
                       "No organizer database is open, so there is no sync account to set up."),
                   ui::OkOnly, ui::kErrorTitle);
        return;
    }
    AccountWindow window(state_.connection(), state_.window());
    ui::toolkit().execDialog(window);
}

} // namespace davsync
