#include "sync/window/Keyring.h"

#include <QPointer>
#include <map>

namespace davsync {
namespace {

// Keeps passwords in this process's memory only: what remains when no keyring service answers.
class SessionKeyring : public Keyring {
public:
    void readPassword(const QString& account, QObject* context, ReadDone done) override {
        const auto kept = passwords_.find(account);
        answer(context, [done, password = kept == passwords_.end() ? std::optional<QString>()
                                                                   : std::optional<QString>(kept->second)] {
            done(password, {});
        });
    }
    void writePassword(const QString& account, const QString& password, QObject* context,
                       WriteDone done) override {
        passwords_[account] = password;
        answer(context, [done] { done(false, QStringLiteral("no keyring service answers")); });
    }
    void removePassword(const QString& account, QObject* context, WriteDone done) override {
        passwords_.erase(account);
        answer(context, [done] { done(true, {}); });
    }

private:
    // Answers from the event loop, as a real keyring does, and only while the context lives.
    template <typename Answer> static void answer(QObject* context, Answer answer) {
        QMetaObject::invokeMethod(context, std::move(answer), Qt::QueuedConnection);
    }
    std::map<QString, QString> passwords_;
};

std::unique_ptr<Keyring>& installed() {
    static std::unique_ptr<Keyring> keyring;
    return keyring;
}

} // namespace

QString Keyring::accountKey(const QString& serverUrl, const QString& userName) {
    return userName + QLatin1Char('@') + serverUrl;
}

Keyring& keyring() {
    std::unique_ptr<Keyring>& current = installed();
    if (!current)
        current = std::make_unique<SessionKeyring>();
    return *current;
}

std::unique_ptr<Keyring> installKeyring(std::unique_ptr<Keyring> replacement) {
    std::unique_ptr<Keyring> previous = std::move(installed());
    installed() = std::move(replacement);
    return previous;
}

} // namespace davsync
