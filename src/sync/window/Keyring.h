#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace davsync {

// Where a sync account's password is kept: the desktop keyring, or, when no keyring service answers,
// this session's memory only. Never the organizer file, a settings file or a log. Calls answer later,
// on the thread of the context object (the window's thread), and not at all once the context is gone.
class Keyring {
public:
    virtual ~Keyring() = default;

    // The account's key: the server address and the user name.
    static QString accountKey(const QString& serverUrl, const QString& userName);

    // The password, or none when the keyring holds none for the account (the person is asked then).
    // problem says why the keyring could not be read; empty when it could.
    using ReadDone = std::function<void(std::optional<QString> password, QString problem)>;
    virtual void readPassword(const QString& account, QObject* context, ReadDone done) = 0;

    // Keeps or forgets a password. stored false when it could only be kept in memory for this session
    // (problem says why), or when forgetting failed.
    using WriteDone = std::function<void(bool stored, QString problem)>;
    virtual void writePassword(const QString& account, const QString& password, QObject* context,
                               WriteDone done) = 0;
    virtual void removePassword(const QString& account, QObject* context, WriteDone done) = 0;
};

// The keyring in use: the desktop's unless a test installed another. The desktop's is reached through
// QtKeychain (GNOME Keyring, KWallet); once it does not answer (no service, no D-Bus), passwords are
// kept in memory for the session and every answer names that problem.
Keyring& keyring();
// Replaces the keyring in use; returns the previous one. nullptr restores the desktop's.
std::unique_ptr<Keyring> installKeyring(std::unique_ptr<Keyring> replacement);

} // namespace davsync
