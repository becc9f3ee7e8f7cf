#pragma once

#include "store/Database.h"
#include "sync/CollectionInfo.h"
#include "sync/Remote.h"
#include "sync/SyncChoices.h"
#include "ui/RunThenCallback.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace davsync {

// What a Find brought back: the collections, or why there are none (the kind of failure and its words).
struct FindOutcome {
    std::vector<CollectionInfo> collections;
    std::optional<Fault> fault;
    std::string message;
    ServerCertificate certificate;
};

// The words a person can act on for a failed Find.
QString findProblemText(const FindOutcome& outcome);

// The sync account window ("AccountWindow"): the server, the user and the password, the modules to sync
// and the collection of each, when the organizer syncs on its own, and Forget this account. What it
// shows is a typed model (SyncChoices and the password); the widgets only show and change it. OK stores
// the choices in the file and the password in the keyring, then closes; a choice the file refuses is
// reported and the window stays. Cancel stores nothing. Find asks the server for the account's
// collections on a worker, with what is typed.
class AccountWindow : public QDialog {
    Q_OBJECT
public:
    AccountWindow(std::shared_ptr<store::Connection> connection, QWidget* parent = nullptr);
    ~AccountWindow() override;

    // The choices as they stand in the window.
    const SyncChoices& choices() const { return choices_; }
    // Whether a Find is on its way.
    bool finding() const { return find_.running(); }

signals:
    // A Find ended (found, failed or stopped) and the window shows its outcome.
    void findEnded();
    // The keyring answered the window's read of the kept password.
    void passwordRead();

private:
    void build();
    void showChoices();
    void readKeptPassword();
    void find();
    void showFound(FindOutcome outcome);
    void offerCollections(store::Table module);
    void storeAndClose();
    // Runs the keyring calls one after the other, each when the one before answered.
    void runKeyringSteps(std::vector<std::function<void(std::function<void()>)>> steps);
    void forget();
    bool typedAccountIsUsable();
    void setBusy(bool busy);
    QString accountKey() const;
    QString storedAccountKey() const;

    std::shared_ptr<store::Connection> connection_;
    SyncChoices stored_;  // as the file held them when the window opened (or after Forget)
    SyncChoices choices_; // as the person set them
    QString password_;
    bool passwordEdited_ = false;
    bool keyringUnavailableTold_ = false;
    std::vector<CollectionInfo> found_;
    ui::JobHandle find_;

    QLineEdit* address_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* passwordEdit_ = nullptr;
    QPushButton* findButton_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* keyringNote_ = nullptr;
    std::map<store::Table, QCheckBox*> moduleBoxes_;
    std::map<store::Table, QComboBox*> collectionBoxes_;
    QCheckBox* every_ = nullptr;
    QSpinBox* minutes_ = nullptr;
    QCheckBox* startAndEnd_ = nullptr;
    QPushButton* forget_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};

} // namespace davsync
