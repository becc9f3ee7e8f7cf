#pragma once

#include "sync/window/Keyring.h"

#include <QMetaObject>
#include <map>
#include <memory>

namespace testing_support {

// A keyring of the test's own, answering from the event loop as the desktop's does. Its passwords are
// shared with the test, which reads them after the window is gone. Unavailable, it keeps what it is
// given and says, as the desktop's does without a keyring service, that it is kept for the session.
class StandInKeyring : public davsync::Keyring {
public:
    struct Contents {
        std::map<QString, QString> passwords;
        bool unavailable = false;
    };

    explicit StandInKeyring(std::shared_ptr<Contents> contents) : contents_(std::move(contents)) {}

    void readPassword(const QString& account, QObject* context, ReadDone done) override {
        const auto found = contents_->passwords.find(account);
        std::optional<QString> password;
        if (found != contents_->passwords.end())
            password = found->second;
        later(context, [done, password, problem = problem()] { done(password, problem); });
    }
    void writePassword(const QString& account, const QString& password, QObject* context,
                       WriteDone done) override {
        contents_->passwords[account] = password;
        later(context,
              [done, stored = !contents_->unavailable, problem = problem()] { done(stored, problem); });
    }
    void removePassword(const QString& account, QObject* context, WriteDone done) override {
        contents_->passwords.erase(account);
        later(context, [done] { done(true, {}); });
    }

    // Installs a stand-in over the given contents until the guard goes; the previous keyring comes back.
    class Guard {
    public:
        explicit Guard(std::shared_ptr<Contents> contents)
            : previous_(davsync::installKeyring(std::make_unique<StandInKeyring>(std::move(contents)))) {}
        ~Guard() { davsync::installKeyring(std::move(previous_)); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        std::unique_ptr<davsync::Keyring> previous_;
    };

private:
    QString problem() const {
        return contents_->unavailable ? QStringLiteral("no keyring service answers") : QString();
    }
    template <typename Answer> static void later(QObject* context, Answer answer) {
        QMetaObject::invokeMethod(context, std::move(answer), Qt::QueuedConnection);
    }
    std::shared_ptr<Contents> contents_;
};

} // namespace testing_support
