/*
 * Lets a person edit the sync account, the books with their collections and the times of syncing,
 * all on a copy of the stored choices. Typing and ticking change that copy, and Find asks the
 * server for collections in a background job that comes back to fill the combo boxes. OK checks
 * the account, writes the copy to the database, then has the keyring follow step by step before
 * the window closes. Cancel drops the copy, while forgetting the account takes effect at once and
 * empties the window.
 */
#include "sync/window/AccountWindow.h"

#include "store/SyncState.h"
#include "sync/DavClient.h"
#include "sync/SyncRun.h"
#include "sync/window/Keyring.h"
#include "ui/Module.h"
#include "ui/SpokenName.h"
#include "ui/Toolkit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace davsync {
namespace {

constexpr char kFoundAtFirstSync[] = QT_TRANSLATE_NOOP("davsync::AccountWindow", "Found at the first sync");
// Only a proposal for the spin box while timed syncing is off; the stored value for off is 0
// minutes.
constexpr int kDefaultEveryMinutes = 30;

struct ModuleChoice {
    store::Table table;
    ui::Module module;
    const char* name;    // object name of its check box; its combo is "Collection" + the same ending
    const char* caption; // with a mnemonic of its own
};

// The rows appear in this order. The mnemonics h, l and j must stay apart from the window's
// others, which are a, u, w, f, e, s, t, o and c. A new row also needs its two widgets in the tab
// order that build() spells out.
constexpr ModuleChoice kModuleChoices[] = {
    {store::Table::Phone, ui::Module::Phone, "Phone",
     QT_TRANSLATE_NOOP("davsync::AccountWindow", "P&hone/Address Book")},
    {store::Table::Planner, ui::Module::Calendar, "Calendar",
     QT_TRANSLATE_NOOP("davsync::AccountWindow", "Ca&lendar/Scheduler")},
    {store::Table::Journal, ui::Module::Journal, "Journal",
     QT_TRANSLATE_NOOP("davsync::AccountWindow", "&Journal/Diary")},
};

// The path is part of the caption so that two collections of the same name can be told apart:
// "Work" at /cal/work/ becomes "Work (/cal/work/)".
QString collectionCaption(const CollectionInfo& collection) {
    const QString path = QString::fromStdString(collection.path);
    if (collection.displayName.empty())
        return path;
    // Both values go into one arg call, which replaces in a single pass, so a "%2" inside a
    // display name stays as it is.
    return QStringLiteral("%1 (%2)").arg(QString::fromStdString(collection.displayName), path);
}

// Counts whatever was found, also a collection that suits no module and so appears in no combo
// box. Anything that is not an address book counts as a calendar.
QString foundText(const std::vector<CollectionInfo>& collections) {
    int books = 0, calendars = 0;
    for (const CollectionInfo& collection : collections)
        ++(collection.kind == CollectionKind::AddressBook ? books : calendars);
    if (books + calendars == 0)
        return QCoreApplication::translate(
            "davsync::AccountWindow",
            "The account has no address books or calendars yet; the first sync makes them.");
    // The singular is for exactly 1, so one book and no calendar read "1 address book" and "0
    // calendars". The words are marked for translation where they are passed in, since the
    // translate call here gets them only at run time.
    const auto count = [](int n, const char* one, const char* many) {
        return QStringLiteral("%1 %2").arg(n).arg(
            QCoreApplication::translate("davsync::AccountWindow", n == 1 ? one : many));
    };
    return QCoreApplication::translate("davsync::AccountWindow",
                                       "Found %1 and %2. Choose the collection of each book below.")
        .arg(count(books, QT_TRANSLATE_NOOP("davsync::AccountWindow", "address book"),
                   QT_TRANSLATE_NOOP("davsync::AccountWindow", "address books")),
             count(calendars, QT_TRANSLATE_NOOP("davsync::AccountWindow", "calendar"),
                   QT_TRANSLATE_NOOP("davsync::AccountWindow", "calendars")));
}

// Runs inside the job, so it must not touch the window; all it learns goes back in the outcome. A
// set fault means failure, and the collections count only without one. Exceptions other than
// RemoteFailure pass through, and find() deals with a job that has no value.
FindOutcome findCollections(const ServerAddress& address, std::stop_token stop) {
    FindOutcome outcome;
    try {
        DavClient client(address, std::move(stop));
        outcome.collections = client.discover().collections;
    } catch (const RemoteFailure& failure) {
        outcome.fault = failure.fault();
        outcome.message = failure.what();
        outcome.certificate = failure.certificate();
    }
    return outcome;
}

} // namespace

// Turns a failed search into a sentence that says what to do next. The failure's own message is
// added in brackets where it can help, and left out where the kind of fault already says enough.
QString findProblemText(const FindOutcome& outcome) {
    const QString detail = QString::fromStdString(outcome.message);
    switch (outcome.fault.value_or(Fault::BadAnswer)) {
    case Fault::WrongLogin:
        return QCoreApplication::translate(
            "davsync::AccountWindow",
            "Wrong password or user name: the server refused them. Check both and choose "
            "Find again.");
    case Fault::Unreachable:
        return QCoreApplication::translate(
                   "davsync::AccountWindow",
                   "The server cannot be reached. Check the address and that this computer is "
                   "online. (%1)")
            .arg(detail);
    case Fault::TimedOut:
        return QCoreApplication::translate("davsync::AccountWindow",
                                           "The server did not answer in time. Try again later. (%1)")
            .arg(detail);
    case Fault::CertificateUntrusted: {
        QString text = QCoreApplication::translate(
            "davsync::AccountWindow", "The server's certificate is not trusted on this computer, so the "
                                      "password was not sent. Check the address.");
        // The fingerprint is offered only when the failure brought a certificate along; otherwise
        // the text ends with the advice to check the address.
        if (!outcome.certificate.empty())
            text += QCoreApplication::translate(
                        "davsync::AccountWindow",
                        " If the server's owner confirms the certificate with the SHA-256 "
                        "fingerprint %1, trust it with kestrova-io sync --certificate.")
                        .arg(QString::fromStdString(outcome.certificate.sha256Fingerprint));
        return text;
    }
    case Fault::PlainHttpRefused:
        return QCoreApplication::translate(
            "davsync::AccountWindow",
            "Plain http:// is used only with this computer. Type the server's https:// "
            "address.");
    case Fault::Forbidden:
        return QCoreApplication::translate(
                   "davsync::AccountWindow",
                   "The server does not let this user see the collections at this address. "
                   "Check the address. (%1)")
            .arg(detail);
    case Fault::Stopped:
        return QCoreApplication::translate("davsync::AccountWindow", "The search was stopped.");
    // Takes BadAnswer and every kind without a case of its own, which includes a job that ended
    // without a value, as find() marks that as BadAnswer.
    default:
        return QCoreApplication::translate("davsync::AccountWindow",
                                           "The server's answer cannot be used. Check the address. (%1)")
            .arg(detail);
    }
}

// The order matters: build() makes the widgets and connects them, showChoices() fills them, and
// the keyring is asked last because its answer writes into the password field and the note. The
// connection must not be null, as it is read right away.
AccountWindow::AccountWindow(std::shared_ptr<store::Connection> connection, QWidget* parent)
    : QDialog(parent), connection_(std::move(connection)) {
    // Kept beside the edited copy so that storeAndClose() can tell whether the account was changed
    // and which old password to remove.
    stored_ = readSyncChoices(*connection_);
    choices_ = stored_;
    build();
    showChoices();
    readKeptPassword();
}

AccountWindow::~AccountWindow() = default;

// To be called once, before anything else uses the widgets. The window owns them through their
// parents. The signals are connected here too, so filling the widgets later already runs the
// handlers.
void AccountWindow::build() {
    setObjectName(QStringLiteral("AccountWindow"));
    setWindowTitle(QCoreApplication::translate("davsync::AccountWindow", "Sync Account"));

    // The buddy makes the caption's mnemonic move the focus to the field, and the field's
    // accessible name comes from the same caption, so the two cannot drift apart.
    const auto label = [this](const QString& caption, QWidget* buddy) {
        auto* shown = new QLabel(caption, this);
        shown->setBuddy(buddy);
        buddy->setAccessibleName(ui::spokenName(caption));
        return shown;
    };
    const auto lineEdit = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromUtf8(name));
        return edit;
    };

    address_ = lineEdit("ServerAddress");
    address_->setPlaceholderText(QStringLiteral("https://dav.example.org/"));
    user_ = lineEdit("UserName");
    passwordEdit_ = lineEdit("Password");
    passwordEdit_->setEchoMode(QLineEdit::Password);
    findButton_ = new QPushButton(QCoreApplication::translate("davsync::AccountWindow", "&Find"), this);
    findButton_->setObjectName(QStringLiteral("Find"));
    findButton_->setAccessibleName(QCoreApplication::translate("davsync::AccountWindow", "Find"));
    findButton_->setToolTip(QCoreApplication::translate(
        "davsync::AccountWindow", "Asks the server for the account's address books and calendars"));
    // A push button in a dialog takes over the Enter key while it has the focus unless this is
    // off. It is off for Find, Forget and Cancel, so Enter stays with OK.
    findButton_->setAutoDefault(false);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("FindStatus"));
    status_->setWordWrap(true);
    // The label shows typed addresses and failure messages; as plain text a "<" in them is
    // displayed and not read as markup.
    status_->setTextFormat(Qt::PlainText);
    // Lets a person copy a certificate's fingerprint or an error out of the status.
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    status_->setAccessibleName(QCoreApplication::translate("davsync::AccountWindow", "Find status"));
    keyringNote_ = new QLabel(this);
    keyringNote_->setObjectName(QStringLiteral("KeyringNote"));
    keyringNote_->setWordWrap(true);
    keyringNote_->setTextFormat(Qt::PlainText);
    keyringNote_->setAccessibleName(QCoreApplication::translate("davsync::AccountWindow", "Keyring note"));
    // Stays hidden until readKeptPassword() hears of a problem with the keyring.
    keyringNote_->hide();

    auto* account = new QGroupBox(QCoreApplication::translate("davsync::AccountWindow", "Account"), this);
    auto* form = new QFormLayout(account);
    form->addRow(label(QCoreApplication::translate("davsync::AccountWindow", "Server &address:"), address_),
                 address_);
    form->addRow(label(QCoreApplication::translate("davsync::AccountWindow", "&User name:"), user_), user_);
    form->addRow(label(QCoreApplication::translate("davsync::AccountWindow", "Pass&word:"), passwordEdit_),
                 passwordEdit_);
    form->addRow(keyringNote_);
    auto* findRow = new QHBoxLayout;
    findRow->addWidget(findButton_, 0, Qt::AlignTop);
    findRow->addWidget(status_, 1);
    form->addRow(findRow);

    auto* books = new QGroupBox(
        QCoreApplication::translate("davsync::AccountWindow", "Books to sync, and the collection of each"),
        this);
    auto* grid = new QGridLayout(books);
    grid->setColumnStretch(1, 1);
    int row = 0;
    for (const ModuleChoice& choice : kModuleChoices) {
        auto* box =
            new QCheckBox(QCoreApplication::translate("davsync::AccountWindow", choice.caption), books);
        box->setObjectName(QStringLiteral("Sync") + QString::fromUtf8(choice.name));
        box->setAccessibleName(ui::spokenName(box->text()));
        auto* collection = new QComboBox(books);
        collection->setObjectName(QStringLiteral("Collection") + QString::fromUtf8(choice.name));
        collection->setAccessibleName(ui::spokenName(box->text()) +
                                      QCoreApplication::translate("davsync::AccountWindow", " collection"));
        // Sizes the box by the 24 characters below and not by its longest entry, so a long
        // collection path does not widen the window. The stretched grid column still gives it any
        // room left.
        collection->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        collection->setMinimumContentsLength(24);
        grid->addWidget(box, row, 0);
        grid->addWidget(collection, row, 1);
        ++row;
        moduleBoxes_[choice.table] = box;
        collectionBoxes_[choice.table] = collection;
        const store::Table table = choice.table;
        // Unticking removes only the module; the collection chosen for it stays in the choices, so
        // ticking the box again brings back the same one.
        connect(box, &QCheckBox::toggled, this, [this, table, collection](bool on) {
            if (on)
                choices_.modules.insert(table);
            else
                choices_.modules.erase(table);
            collection->setEnabled(on);
        });
        // The activated signal comes from a person's choice and not from code, so refilling the
        // box in offerCollections() cannot change what was chosen. The first row carries an empty
        // path, and picking it erases the entry, which leaves the collection to be found by the
        // sync.
        connect(collection, &QComboBox::activated, this, [this, table, collection](int index) {
            const QString path = collection->itemData(index).toString();
            if (path.isEmpty())
                choices_.collections.erase(table);
            else
                choices_.collections[table] = path.toStdString();
        });
    }

    auto* when =
        new QGroupBox(QCoreApplication::translate("davsync::AccountWindow", "When to sync on its own"), this);
    every_ = new QCheckBox(QCoreApplication::translate("davsync::AccountWindow", "Sync &every"), when);
    every_->setObjectName(QStringLiteral("SyncEvery"));
    every_->setAccessibleName(QCoreApplication::translate("davsync::AccountWindow", "Sync every"));
    minutes_ = new QSpinBox(when);
    minutes_->setObjectName(QStringLiteral("EveryMinutes"));
    // Not more often than every five minutes, so a timer never keeps the server busy.
    minutes_->setRange(5, 24 * 60);
    minutes_->setAccessibleName(
        QCoreApplication::translate("davsync::AccountWindow", "Minutes between syncs"));
    auto* minutesLabel = new QLabel(QCoreApplication::translate("davsync::AccountWindow", "minutes"), when);
    startAndEnd_ = new QCheckBox(
        QCoreApplication::translate("davsync::AccountWindow", "Sync when the organizer &starts and ends"),
        when);
    startAndEnd_->setObjectName(QStringLiteral("SyncAtStartAndEnd"));
    startAndEnd_->setAccessibleName(ui::spokenName(startAndEnd_->text()));
    auto* everyRow = new QHBoxLayout;
    everyRow->addWidget(every_);
    everyRow->addWidget(minutes_);
    everyRow->addWidget(minutesLabel);
    everyRow->addStretch();
    auto* whenLayout = new QVBoxLayout(when);
    whenLayout->addLayout(everyRow);
    whenLayout->addWidget(startAndEnd_);

    forget_ = new QPushButton(
        QCoreApplication::translate("davsync::AccountWindow", "Forge&t this account..."), this);
    forget_->setObjectName(QStringLiteral("ForgetAccount"));
    forget_->setAccessibleName(QCoreApplication::translate("davsync::AccountWindow", "Forget this account"));
    forget_->setAutoDefault(false);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* ok = buttons_->button(QDialogButtonBox::Ok);
    QPushButton* cancel = buttons_->button(QDialogButtonBox::Cancel);
    ok->setObjectName(QStringLiteral("AccountOk"));
    cancel->setObjectName(QStringLiteral("AccountCancel"));
    ok->setText(QCoreApplication::translate("davsync::AccountWindow", "&OK"));
    cancel->setText(QCoreApplication::translate("davsync::AccountWindow", "&Cancel"));
    ok->setAccessibleName(QStringLiteral("OK"));
    cancel->setAccessibleName(QCoreApplication::translate("davsync::AccountWindow", "Cancel"));
    ok->setDefault(true);
    cancel->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(forget_);
    bottom->addStretch();
    bottom->addWidget(buttons_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(account);
    layout->addWidget(books);
    layout->addWidget(when);
    layout->addLayout(bottom);

    // Follows the layout from top to bottom. It has to come after the loop over the modules, which
    // fills the two maps read here.
    QWidget* order[] = {address_,
                        user_,
                        passwordEdit_,
                        findButton_,
                        moduleBoxes_[store::Table::Phone],
                        collectionBoxes_[store::Table::Phone],
                        moduleBoxes_[store::Table::Planner],
                        collectionBoxes_[store::Table::Planner],
                        moduleBoxes_[store::Table::Journal],
                        collectionBoxes_[store::Table::Journal],
                        every_,
                        minutes_,
                        startAndEnd_,
                        forget_,
                        ok,
                        cancel};
    // Each call links one neighbour to the next, so the 16 widgets need 15 calls, starting with
    // the pair 0 and 1.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // These fields use textEdited, which fires for typing but not for setText, so showing stored
    // values does not count as an edit. Surrounding spaces are dropped from the choice while the
    // field keeps them.
    connect(address_, &QLineEdit::textEdited, this, [this](const QString& text) {
        choices_.serverUrl = text.trimmed().toStdString();
        // What was found belongs to the address it was found at.
        found_.clear();
        // Refilled from the now empty list, each box keeps its first row and, where one was
        // chosen, the chosen path.
        for (const ModuleChoice& choice : kModuleChoices)
            offerCollections(choice.table);
    });
    connect(user_, &QLineEdit::textEdited, this,
            [this](const QString& text) { choices_.userName = text.trimmed().toStdString(); });
    // Unlike the address and the user name, the password is not trimmed, since a space may belong
    // to it.
    connect(passwordEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        password_ = text;
        // Keeps a late keyring answer from overwriting what was typed, and tells storeAndClose()
        // that the kept password must be written or removed.
        passwordEdited_ = true;
    });
    // Off is stored as 0 while the spin box keeps its number: with 45 shown, unticking stores 0
    // and ticking again stores 45.
    connect(every_, &QCheckBox::toggled, this, [this](bool on) {
        choices_.everyMinutes = on ? minutes_->value() : 0;
        minutes_->setEnabled(on);
    });
    // This signal also comes when code sets the value. Without the check, showing the proposed 30
    // minutes would switch on a timed sync that is off.
    connect(minutes_, &QSpinBox::valueChanged, this, [this](int minutes) {
        if (every_->isChecked())
            choices_.everyMinutes = minutes;
    });
    connect(startAndEnd_, &QCheckBox::toggled, this, [this](bool on) { choices_.atStartAndEnd = on; });
    connect(findButton_, &QPushButton::clicked, this, &AccountWindow::find);
    connect(forget_, &QPushButton::clicked, this, &AccountWindow::forget);
    // OK leads to storeAndClose() and not straight to accept(), because the write can fail and the
    // keyring answers later; the last keyring step closes the window.
    connect(buttons_, &QDialogButtonBox::accepted, this, &AccountWindow::storeAndClose);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A Find still on its way when the window closes is stopped; its outcome is not wanted.
    connect(this, &QDialog::finished, this, [this] { find_.reset(); });
    address_->setFocus();
}

// Shows the model; the widgets' signals then keep it as it is.
void AccountWindow::showChoices() {
    // A copy is needed because setting the widgets runs their handlers, which write to the
    // choices. With 45 minutes stored, ticking the box in a new window first stores 5, the spin
    // box's lowest value, before setValue brings 45.
    const SyncChoices shown = choices_;
    address_->setText(QString::fromStdString(shown.serverUrl));
    user_->setText(QString::fromStdString(shown.userName));
    passwordEdit_->setText(password_);
    for (const ModuleChoice& choice : kModuleChoices) {
        const bool on = shown.modules.count(choice.table) != 0;
        moduleBoxes_[choice.table]->setChecked(on);
        // Set directly, since toggled fires only on a change: a box that was unticked already
        // sends nothing, and its combo box would stay enabled. The same holds for the minutes
        // below.
        collectionBoxes_[choice.table]->setEnabled(on);
        offerCollections(choice.table);
    }
    every_->setChecked(shown.everyMinutes > 0);
    minutes_->setValue(shown.everyMinutes > 0 ? shown.everyMinutes : kDefaultEveryMinutes);
    minutes_->setEnabled(shown.everyMinutes > 0);
    startAndEnd_->setChecked(shown.atStartAndEnd);
    // Undoes whatever the handlers wrote on the way. A stored 3 would be shown as 5 because of the
    // spin box's range, yet stays 3 until a person changes it.
    choices_ = shown;
    // A sync remembers its account on its own, so there can be something to forget even when the
    // stored choices name no account.
    forget_->setEnabled(stored_.hasAccount() || store::readSyncAccount(*connection_).has_value());
}

// Rebuilds one combo box from what was found and selects the chosen collection again. It reads the
// choices without changing them, so it can be called whenever the found collections change.
void AccountWindow::offerCollections(store::Table module) {
    QComboBox* box = collectionBoxes_[module];
    // Clearing and filling move the current row; with signals blocked nobody takes that for a
    // choice.
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItem(QCoreApplication::translate("davsync::AccountWindow", kFoundAtFirstSync), QString());
    // The pointers lead into the found collections and hold only as long as that list is
    // unchanged, so they do not outlive this call.
    std::vector<const CollectionInfo*> suitable;
    for (const CollectionInfo& collection : found_)
        if (suits(module, collection))
            suitable.push_back(&collection);
    // In the order of their names, as a person looks for one.
    std::sort(suitable.begin(), suitable.end(), [](const CollectionInfo* a, const CollectionInfo* b) {
        // Compares the captions as shown, so a collection without a name sorts by its path.
        // Ignoring case puts "home" before "Work", where a plain comparison would put the capital
        // first.
        return collectionCaption(*a).compare(collectionCaption(*b), Qt::CaseInsensitive) < 0;
    });
    for (const CollectionInfo* collection : suitable)
        box->addItem(collectionCaption(*collection), QString::fromStdString(collection->path));
    // Without a choice the first row stays selected, as a combo box selects the first item added
    // to it when empty.
    const auto chosen = choices_.collections.find(module);
    if (chosen == choices_.collections.end())
        return;
    const QString path = QString::fromStdString(chosen->second);
    int index = box->findData(path);
    if (index < 0) {
        // Chosen before and not found now (or not looked for yet): kept as it is.
        box->addItem(path, path);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

// The key for the account as it is typed now. It differs from the stored one as soon as the
// address or user name yields another key, and that difference decides what happens to passwords.
QString AccountWindow::accountKey() const {
    return Keyring::accountKey(QString::fromStdString(choices_.serverUrl),
                               QString::fromStdString(choices_.userName));
}

QString AccountWindow::storedAccountKey() const {
    return Keyring::accountKey(QString::fromStdString(stored_.serverUrl),
                               QString::fromStdString(stored_.userName));
}

void AccountWindow::readKeptPassword() {
    // Asked even without an account: the answer also says whether the desktop keeps passwords at all.
    const QString key = storedAccountKey();
    // The answer can come after the person has gone on typing, so the key that was asked for
    // travels with the callback.
    keyring().readPassword(key, this, [this, key](std::optional<QString> password, QString problem) {
        // The kept password is filled in only if none was typed meanwhile and the fields still
        // name the account it belongs to. It does not count as edited, so an unchanged account
        // does not write it back.
        if (password && !passwordEdited_ && key == accountKey()) {
            password_ = *password;
            passwordEdit_->setText(password_);
        }
        if (!problem.isEmpty()) {
            keyringNote_->setText(
                QCoreApplication::translate("davsync::AccountWindow",
                                            "The desktop's keyring cannot keep the password (%1): it is kept "
                                            "only while the organizer runs and asked at each start.")
                    .arg(problem));
            keyringNote_->show();
            // Remembered so that storeAndClose() does not tell the same thing again in a message
            // box.
            keyringUnavailableTold_ = true;
        }
        // Emitted whatever the answer was, also when no password came.
        emit passwordRead();
    });
}

// Searches with the values in the fields, stored or not, and saves nothing. The method returns at
// once; the outcome arrives later through showFound().
void AccountWindow::find() {
    if (choices_.serverUrl.empty()) {
        status_->setText(
            QCoreApplication::translate("davsync::AccountWindow", "Type the server's address first."));
        address_->setFocus();
        return;
    }
    ServerAddress address{choices_.serverUrl, choices_.userName, password_.toStdString(), {}};
    // A certificate trusted for this server before is trusted for the search too.
    if (const auto account = store::readSyncAccount(*connection_);
        account && account->serverUrl == address.url)
        address.caFile = account->certificateFile;
    status_->setText(QCoreApplication::translate("davsync::AccountWindow",
                                                 "Looking for the address books and calendars of %1...")
                         .arg(QString::fromStdString(choices_.serverUrl)));
    // Allows one search at a time; showFound() enables the button again after success and failure
    // alike.
    findButton_->setEnabled(false);
    // The job gets its own copy of the address, so typing during the search does not reach it.
    find_ = ui::runThenCallback(
        this, [address](std::stop_token stop) { return findCollections(address, std::move(stop)); },
        [this](ui::JobResult<FindOutcome> result) {
            FindOutcome outcome = result.value ? std::move(*result.value) : FindOutcome{};
            // The job ended without an outcome of its own. It is given a fault, since showFound()
            // would otherwise report an empty account.
            if (!result.value) {
                outcome.fault = Fault::BadAnswer;
                outcome.message = result.failure;
            }
            showFound(std::move(outcome));
        });
}

// After a failure the collections of an earlier search stay on offer; only a success replaces
// them.
void AccountWindow::showFound(FindOutcome outcome) {
    findButton_->setEnabled(true);
    if (outcome.fault) {
        status_->setText(findProblemText(outcome));
    } else {
        found_ = std::move(outcome.collections);
        // Counts the moved list, because the one in the outcome can no longer be relied on after
        // the move.
        status_->setText(foundText(found_));
        for (const ModuleChoice& choice : kModuleChoices)
            offerCollections(choice.table);
    }
    emit findEnded();
}

// Stops at the first thing wrong, tells the person and puts the focus on the field to correct.
// Only the form is checked here; the server is not asked.
bool AccountWindow::typedAccountIsUsable() {
    if (!choices_.hasAccount())
        return true; // no account: the choices without one are kept
    // Strict mode rejects a malformed address, where Qt's tolerant mode would try to repair it.
    const QUrl url(QString::fromStdString(choices_.serverUrl), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        ui::msgBox(QCoreApplication::translate(
                       "davsync::AccountWindow",
                       "\"%1\" is not a server address. Type it as https://dav.example.org/.")
                       .arg(QString::fromStdString(choices_.serverUrl)),
                   ui::OkOnly, ui::kErrorTitle);
        address_->setFocus();
        return false;
    }
    if (choices_.userName.empty()) {
        ui::msgBox(
            QCoreApplication::translate("davsync::AccountWindow", "Type the user name of the account."),
            ui::OkOnly, ui::kErrorTitle);
        user_->setFocus();
        return false;
    }
    return true;
}

// Holds back OK, Cancel and Forget while the keyring steps run, so that no second store or forget
// starts between them.
void AccountWindow::setBusy(bool busy) {
    buttons_->setEnabled(!busy);
    forget_->setEnabled(!busy && (stored_.hasAccount() || store::readSyncAccount(*connection_).has_value()));
}

// The database comes first: if that write fails, the window stays open and the keyring is
// untouched. Then the steps that apply are gathered and run in order, and the last one closes the
// window.
void AccountWindow::storeAndClose() {
    if (!typedAccountIsUsable())
        return;
    if (const std::string problem = writeSyncChoices(*connection_, choices_); !problem.empty()) {
        ui::msgBox(
            QCoreApplication::translate(
                "davsync::AccountWindow",
                "The sync choices could not be written to the organizer database file "
                "\"%1\": %2 Nothing was changed.")
                .arg(QString::fromStdString(connection_->path().string()), QString::fromStdString(problem)),
            ui::OkOnly, ui::kErrorTitle);
        return;
    }
    // The keyring answers one call after the other; the window closes once the last has answered.
    std::vector<std::function<void(std::function<void()>)>> steps;
    const QString key = accountKey();
    const bool accountChanged = key != storedAccountKey();
    // Shared, because the steps run after this method has returned, and the writing step fills the
    // list that the closing step reads.
    auto problems = std::make_shared<QStringList>();
    // The password of the account left behind is removed. Its outcome is ignored, so a failure
    // here does not hold up the rest.
    if (stored_.hasAccount() && accountChanged)
        steps.push_back([this, old = storedAccountKey()](std::function<void()> next) {
            keyring().removePassword(old, this, [next](bool, QString) { next(); });
        });
    // An untouched password is written only when the account changed: with a new user name, the
    // one in the field moves to the new key. A field emptied by hand removes the kept password
    // instead, while one that is empty but untouched changes nothing, as the keyring may simply
    // not have answered.
    if (choices_.hasAccount() && !password_.isEmpty() && (passwordEdited_ || accountChanged))
        steps.push_back([this, key, password = password_, problems](std::function<void()> next) {
            keyring().writePassword(key, password, this, [next, problems](bool stored, QString problem) {
                if (!stored)
                    *problems << problem;
                next();
            });
        });
    else if (choices_.hasAccount() && password_.isEmpty() && passwordEdited_)
        steps.push_back([this, key](std::function<void()> next) {
            keyring().removePassword(key, this, [next](bool, QString) { next(); });
        });
    // Ends the chain by not calling a next step. A password that could not be kept does not stop
    // the window from closing, as the choices are already written.
    steps.push_back([this, problems](std::function<void()>) {
        if (!problems->isEmpty() && !keyringUnavailableTold_)
            ui::msgBox(QCoreApplication::translate(
                           "davsync::AccountWindow",
                           "The choices are kept. The desktop's keyring cannot keep the password "
                           "(%1): it is kept only while the organizer runs and asked at each start.")
                           .arg(problems->first()),
                       ui::OkOnly, ui::kConfirmationTitle);
        accept();
    });
    setBusy(true);
    runKeyringSteps(std::move(steps));
}

// Runs the first step and hands it a continuation that holds the rest. Remove, write and close
// thus run as remove, then with its answer write, then close. A step that never calls its
// continuation ends the chain.
void AccountWindow::runKeyringSteps(std::vector<std::function<void(std::function<void()>)>> steps) {
    if (steps.empty())
        return;
    // Moved out before the erase, which destroys its place in the list.
    auto first = std::move(steps.front());
    steps.erase(steps.begin());
    // The lambda is mutable because it moves the remaining steps out of itself, so a step may call
    // its continuation only once.
    first([this, rest = std::move(steps)]() mutable { runKeyringSteps(std::move(rest)); });
}

// Works at once and cannot be taken back with Cancel. The database goes first, and a failure there
// returns before the keyring or the window is changed.
void AccountWindow::forget() {
    // Names the stored account and not the one being typed. With only a remembered account, the
    // general wording completes the question.
    const QString account =
        stored_.hasAccount()
            ? QCoreApplication::translate("davsync::AccountWindow", "%1 at %2")
                  .arg(QString::fromStdString(stored_.userName), QString::fromStdString(stored_.serverUrl))
            : QCoreApplication::translate("davsync::AccountWindow", "this organizer syncs with");
    if (ui::msgBox(QCoreApplication::translate(
                       "davsync::AccountWindow",
                       "Forget the sync account %1? Its password and what was agreed with the server "
                       "are forgotten; the entries stay, here and on the server.")
                       .arg(account),
                   ui::YesNo, ui::kConfirmationTitle) != ui::ResultYes)
        return;
    std::string problem = forgetAccount(*connection_);
    if (problem.empty())
        problem = writeSyncChoices(*connection_, SyncChoices{});
    if (!problem.empty()) {
        ui::msgBox(
            QCoreApplication::translate(
                "davsync::AccountWindow",
                "The sync account could not be forgotten in the organizer database file "
                "\"%1\": %2")
                .arg(QString::fromStdString(connection_->path().string()), QString::fromStdString(problem)),
            ui::OkOnly, ui::kErrorTitle);
        return;
    }
    // The typed account can differ from the stored one, so both keys are removed. This has to come
    // before the choices are cleared, since the keys are made from them.
    for (const QString& key : {storedAccountKey(), accountKey()})
        keyring().removePassword(key, this, [](bool, QString) {});
    // Drops a running search so that its collections do not turn up in the emptied window.
    find_.reset();
    stored_ = {};
    choices_ = {};
    password_.clear();
    passwordEdited_ = false;
    found_.clear();
    // Runs after all state is cleared, so the fields and boxes show the empty choices and Forget
    // is enabled only if an account is still there.
    showChoices();
    // A search dropped above no longer gets to showFound(), which would have enabled the button.
    findButton_->setEnabled(true);
    status_->setText(
        QCoreApplication::translate("davsync::AccountWindow", "The account is forgotten; the entries stay."));
}

} // namespace davsync
