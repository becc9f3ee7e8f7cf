#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace davsync {

// Called with the account's password, or none when the person cancelled the password dialog.
using PasswordDone = std::function<void(std::optional<QString> password)>;

// The password for a sync with the account (server address and user name as the choices hold them):
// the one the keyring keeps, else asked with a small password dialog shown through
// ui::toolkit().execDialog. A typed password is kept in the keyring (in this session's memory when the
// desktop's keyring does not answer), so it is asked once. done is called later on the window's thread
// (once the keyring answered), and not at all once window is gone; window (not null) is also the dialog's
// parent.
void requestPassword(const QString& serverUrl, const QString& userName, QWidget* window, PasswordDone done);

// The server refused the password: asks for it again, saying so, and keeps the new one in the keyring in
// place of the refused one. The dialog is shown at once and done is called before this returns.
void askPasswordAgain(const QString& serverUrl, const QString& userName, QWidget* window, PasswordDone done);

// Asks for a password in the same dialog, saying why (a sync that found none kept, or whose password the
// server refused), and keeps nothing: the caller keeps it once the server took it. done is called before
// this returns.
void askPasswordSaying(const QString& why, QWidget* window, PasswordDone done);

} // namespace davsync
