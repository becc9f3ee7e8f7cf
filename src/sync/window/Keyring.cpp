/*
 * Reads, writes and removes sync passwords through QtKeychain, with a map in this process's memory
 * to fall back on. The desktop keyring starts a job for a request and turns the job's error into
 * the answer its callback gets. An error that means no service is there is remembered as text, and
 * later requests then skip QtKeychain and use the map. One process-wide slot holds the keyring in
 * use, filled at first need and open to replacement. Reads find what earlier writes kept because
 * both go by the same account key.
 */
#include "sync/window/Keyring.h"

#include <QCoreApplication>
#include <QPointer>
#include <map>
#include <qt6keychain/keychain.h>

namespace davsync {
namespace {

// Answers from the event loop, as a real keyring does, and only while the context lives.
template <typename Answer> void answerLater(QObject* context, Answer answer) {
    // A queued call is posted even when the context lives on the calling thread, so the caller has
    // returned to its event loop before done runs and may still set up its own state after asking.
    QMetaObject::invokeMethod(context, std::move(answer), Qt::QueuedConnection);
}

// Keeps passwords in this process's memory only: what remains when no keyring service answers.
class SessionKeyring : public Keyring {
public:
    void readPassword(const QString& account, QObject* context, ReadDone done) override {
        // The password is looked up now and travels in the lambda, so a write or removal made
        // before the event loop turns does not alter this answer.
        answerLater(context, [done, password = kept(account)] { done(password, {}); });
    }
    void writePassword(const QString& account, const QString& password, QObject* context,
                       WriteDone done) override {
        keep(account, password);
        // Answers false although the map took the password: stored means that it outlasts the
        // session.
        answerLater(context, [done] {
            done(false, QCoreApplication::translate("davsync::Keyring", "no keyring service answers"));
        });
    }
    void removePassword(const QString& account, QObject* context, WriteDone done) override {
        drop(account);
        answerLater(context, [done] { done(true, {}); });
    }

    std::optional<QString> kept(const QString& account) const {
        const auto found = passwords_.find(account);
        // A password kept as an empty string comes back as an empty string, which callers can tell
        // from none.
        return found == passwords_.end() ? std::nullopt : std::optional<QString>(found->second);
    }
    void keep(const QString& account, const QString& password) { passwords_[account] = password; }
    void drop(const QString& account) { passwords_.erase(account); }

private:
    std::map<QString, QString> passwords_;
};

// The desktop's keyring (the Secret Service of GNOME Keyring or KWallet) through QtKeychain, never with
// its plain-text fallback. Once no keyring service answers, passwords are kept in this session's memory
// only, and every answer says so.
class DesktopKeyring : public Keyring {
public:
    void readPassword(const QString& account, QObject* context, ReadDone done) override {
        if (!unavailable_.isEmpty()) {
            answerLater(context, [done, password = session_.kept(account), problem = unavailable_] {
                done(password, problem);
            });
            return;
        }
        // QtKeychain jobs delete themselves after finished by default, so the pointer is neither
        // kept nor freed here.
        auto* job = new QKeychain::ReadPasswordJob(kService);
        job->setKey(account);
        // The caller's context ends the connection when it dies, so the job may finish without an
        // answer. The lambda also uses this keyring object, which has to live until the job ends.
        QObject::connect(job, &QKeychain::Job::finished, context,
                         [this, account, done](QKeychain::Job* ended) {
                             const auto* read = static_cast<QKeychain::ReadPasswordJob*>(ended);
                             switch (read->error()) {
                             case QKeychain::NoError:
                                 done(read->textData(), {});
                                 return;
                             // The keyring works but has no entry. A password that an earlier
                             // write could keep in memory only is offered instead, with no problem
                             // named.
                             case QKeychain::EntryNotFound:
                                 done(session_.kept(account), {});
                                 return;
                             default:
                                 noteUnavailable(*read);
                                 done(session_.kept(account), problemOf(*read));
                             }
                         });
        job->start();
    }

    void writePassword(const QString& account, const QString& password, QObject* context,
                       WriteDone done) override {
        if (!unavailable_.isEmpty()) {
            session_.keep(account, password);
            answerLater(context, [done, problem = unavailable_] { done(false, problem); });
            return;
        }
        auto* job = new QKeychain::WritePasswordJob(kService);
        job->setKey(account);
        job->setTextData(password);
        // The password stays in memory as well until the desktop's keyring took it, so a session whose
        // keyring refuses it still has it.
        session_.keep(account, password);
        QObject::connect(job, &QKeychain::Job::finished, context,
                         [this, account, done](QKeychain::Job* ended) {
                             if (ended->error() == QKeychain::NoError) {
                                 // The memory copy goes once the keyring holds the password. Left
                                 // in place, it would come back as an outdated answer when the
                                 // entry is later missing from the keyring.
                                 session_.drop(account);
                                 done(true, {});
                                 return;
                             }
                             noteUnavailable(*ended);
                             done(false, problemOf(*ended));
                         });
        job->start();
    }

    void removePassword(const QString& account, QObject* context, WriteDone done) override {
        // Memory is cleared before anything else, so a password kept for the session is forgotten
        // even if the job below fails.
        session_.drop(account);
        if (!unavailable_.isEmpty()) {
            answerLater(context, [done] { done(true, {}); });
            return;
        }
        auto* job = new QKeychain::DeletePasswordJob(kService);
        job->setKey(account);
        QObject::connect(job, &QKeychain::Job::finished, context, [this, done](QKeychain::Job* ended) {
            const QKeychain::Error error = ended->error();
            // An entry that was not there counts as removed, since the state asked for is reached.
            if (error == QKeychain::NoError || error == QKeychain::EntryNotFound) {
                done(true, {});
                return;
            }
            // Has to come before the answer, which depends on unavailable_: a missing service
            // counts as removed, while refused access gives false with its reason.
            noteUnavailable(*ended);
            // Nothing can have been kept in a keyring that does not answer.
            done(!unavailable_.isEmpty(), unavailable_.isEmpty() ? problemOf(*ended) : QString());
        });
        job->start();
    }

private:
    // The words carry no full stop, because callers put them inside sentences of their own.
    static QString problemOf(const QKeychain::Job& job) {
        switch (job.error()) {
        case QKeychain::AccessDeniedByUser:
        case QKeychain::AccessDenied:
            return QCoreApplication::translate("davsync::Keyring", "the desktop's keyring refused access");
        case QKeychain::NoBackendAvailable:
        case QKeychain::NotImplemented:
            return QCoreApplication::translate("davsync::Keyring",
                                               "no keyring service answers on this desktop");
        default:
            return QCoreApplication::translate("davsync::Keyring",
                                               "the desktop's keyring does not answer (%1)")
                .arg(job.errorString());
        }
    }

    // A keyring that is not there is not asked again in this session; one that refused access is.
    void noteUnavailable(const QKeychain::Job& job) {
        // Refused access falls to the default and leaves unavailable_ as it was, so the next
        // request makes a new job.
        switch (job.error()) {
        case QKeychain::NoBackendAvailable:
        case QKeychain::NotImplemented:
        case QKeychain::OtherError:
            unavailable_ = problemOf(job);
            break;
        default:
            break;
        }
    }

    // Reads, writes and removals must name the same service; after a change of this text,
    // passwords kept under the old one are no longer found.
    inline static const QString kService = QStringLiteral("Kestrova 95 sync");
    SessionKeyring session_;
    // Empty while the desktop's keyring may still be asked. Otherwise it is both the sign that it
    // is gone and the reason given with reads and writes.
    QString unavailable_;
};

// A static inside a function is built at first use, whatever order the statics of other files
// start in.
std::unique_ptr<Keyring>& installed() {
    static std::unique_ptr<Keyring> keyring;
    return keyring;
}

} // namespace

// User u on server s gives u@s. The strings are joined as they come, so an address that differs by
// a trailing slash or in letter case makes another key.
QString Keyring::accountKey(const QString& serverUrl, const QString& userName) {
    return userName + QLatin1Char('@') + serverUrl;
}

Keyring& keyring() {
    std::unique_ptr<Keyring>& current = installed();
    if (!current)
        current = std::make_unique<DesktopKeyring>();
    return *current;
}

std::unique_ptr<Keyring> installKeyring(std::unique_ptr<Keyring> replacement) {
    std::unique_ptr<Keyring> previous = std::move(installed());
    // After nullptr the slot is empty, and the next keyring() call builds a new DesktopKeyring
    // whose session memory starts empty.
    installed() = std::move(replacement);
    return previous;
}

} // namespace davsync
