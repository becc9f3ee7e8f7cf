/*
 * Gets a sync account's password, from the keyring where one is kept and otherwise from the
 * person. One dialog class serves three prompts, chosen by an enum. Two of them go through a
 * shared helper that hands the typed password to the keyring and then to the caller; the third
 * hands it to the caller alone. Each dialog ends in the caller's done, where none stands for
 * cancelled.
 */
#include "sync/window/PasswordRequest.h"

#include "sync/window/Keyring.h"
#include "ui/Toolkit.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace davsync {
namespace {

enum class Asking { First, AfterRefusal, Saying };

// The small window that asks for an account's password ("SyncPassword"), the password hidden as typed.
class PasswordDialog : public QDialog {
public:
    // why: for Asking::Saying, the sentence that says why the password is asked.
    PasswordDialog(const QString& serverUrl, const QString& userName, Asking asking, QWidget* parent,
                   const QString& why = {})
        : QDialog(parent) {
        setObjectName(QStringLiteral("SyncPassword"));
        setWindowTitle(QCoreApplication::translate("davsync::PasswordRequest", "Sync Password"));
        // Both values go in with one arg call, so a %1 or %2 inside a user name or an address is
        // not replaced in turn.
        const QString account =
            QCoreApplication::translate("davsync::PasswordRequest", "%1 at %2").arg(userName, serverUrl);
        QString text;
        switch (asking) {
        case Asking::First:
            text = QCoreApplication::translate("davsync::PasswordRequest", "&Password of %1:").arg(account);
            break;
        case Asking::AfterRefusal:
            text = QCoreApplication::translate("davsync::PasswordRequest",
                                               "The server refused the password of %1.\n&Password:")
                       .arg(account);
            break;
        case Asking::Saying:
            text = why + QCoreApplication::translate("davsync::PasswordRequest", "\n&Password:");
            break;
        }
        auto* prompt = new QLabel(text, this);
        prompt->setObjectName(QStringLiteral("PasswordPrompt"));
        // Plain text keeps an address or a reason that contains markup from being rendered as rich
        // text.
        prompt->setTextFormat(Qt::PlainText);
        prompt->setWordWrap(true);
        password_ = new QLineEdit(this);
        password_->setObjectName(QStringLiteral("Password"));
        password_->setEchoMode(QLineEdit::Password);
        password_->setAccessibleName(QCoreApplication::translate("davsync::PasswordRequest", "Password"));
        // The & in the prompt moves the focus to the field only because the label has it as buddy.
        prompt->setBuddy(password_);

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

        auto* layout = new QVBoxLayout(this);
        layout->addWidget(prompt);
        layout->addWidget(password_);
        layout->addWidget(buttons);
        password_->setFocus();
    }

    QString password() const { return password_->text(); }

private:
    QLineEdit* password_;
};

void ask(const QString& serverUrl, const QString& userName, Asking asking, QWidget* window,
         PasswordDone done) {
    PasswordDialog dialog(serverUrl, userName, asking, window);
    // The dialog runs its own event loop here, so done is called before ask returns. Cancelling
    // leaves the keyring's entry as it was.
    if (ui::toolkit().execDialog(dialog) != QDialog::Accepted) {
        done(std::nullopt);
        return;
    }
    const QString password = dialog.password();
    // Kept for the next sync; a keyring that does not answer keeps it for this session, which the account
    // window has told.
    keyring().writePassword(Keyring::accountKey(serverUrl, userName), password, window, [](bool, QString) {});
    done(password);
}

} // namespace

void requestPassword(const QString& serverUrl, const QString& userName, QWidget* window, PasswordDone done) {
    // The window serves twice: as the context that drops a late answer, and as a QPointer tested
    // before it becomes the dialog's parent.
    keyring().readPassword(Keyring::accountKey(serverUrl, userName), window,
                           [serverUrl, userName, window = QPointer<QWidget>(window),
                            done = std::move(done)](std::optional<QString> password, QString) {
                               // An empty kept password counts as none and brings up the dialog.
                               if (password && !password->isEmpty())
                                   done(*password);
                               else if (window)
                                   ask(serverUrl, userName, Asking::First, window, done);
                           });
}

void askPasswordAgain(const QString& serverUrl, const QString& userName, QWidget* window, PasswordDone done) {
    // The keyring is not read first, as it could give back the refused password; the write in ask
    // replaces that entry under the same key.
    ask(serverUrl, userName, Asking::AfterRefusal, window, std::move(done));
}

void askPasswordSaying(const QString& why, QWidget* window, PasswordDone done) {
    // Server and user stay empty, since this prompt is built from why alone. With no account there
    // is also no key to keep the password under.
    PasswordDialog dialog({}, {}, Asking::Saying, window, why);
    if (ui::toolkit().execDialog(dialog) != QDialog::Accepted)
        done(std::nullopt);
    else
        done(dialog.password());
}

} // namespace davsync
