// The sync account window over a real organizer file, a real Radicale account and a keyring of the test's
// own: what OK, Cancel, Find and Forget leave in the file and the keyring.
#include "sync/window/AccountWindow.h"

#include "StandInKeyring.h"
#include "StandInServer.h"
#include "mainwindow/StartUp.h"
#include "store/Database.h"
#include "store/SyncState.h"
#include "support/FaultyDisk.h"
#include "support/FileBytes.h"
#include "support/MainWindowSupport.h"
#include "support/RadicaleServer.h"
#include "support/RecordingToolkit.h"
#include "support/TempOrganizer.h"
#include "sync/DavClient.h"
#include "sync/SyncRun.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <cerrno>
#include <gtest/gtest.h>

// Texts in failure messages as they read.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

using davsync::AccountWindow;
using davsync::SyncChoices;
using store::Table;
using namespace testing_support;

// A distinctive text, because one test searches the raw bytes of the organizer's files for it and
// must not hit it by chance.
constexpr const char* kPassword = "Window-Secret-7319";

// Gives each test a new organizer file with two phone entries, a recording toolkit and an empty
// keyring, while the Radicale server is shared by the suite. Tests stay apart on that server by
// adding a user of their own. Members are destroyed in reverse order, so the fixture lets go of
// its connection before the organizer's folder goes.
class AccountWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Before any connection opens, so a test can make the disk refuse writes.
        FaultyDisk::install();
        // Starting Radicale takes a moment, so it is done once for the suite. It runs on the main
        // thread, which the server is tied to.
        server = new RadicaleServer();
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }

    void SetUp() override {
        organizer =
            std::make_unique<TempOrganizer>(store::NewDatabase{.phone = records("FName", {"Ann", "Bob"})});
        connection = store::openOrganizerDatabase(organizer->dir()).connection;
        // A fatal assertion in SetUp keeps the test body from running with a null connection.
        ASSERT_NE(connection, nullptr);
    }

    // Returns a shown window whose stored password has been read, so that a test does not begin
    // typing while the keyring is still being asked.
    std::unique_ptr<AccountWindow> openWindow() {
        auto window = std::make_unique<AccountWindow>(connection);
        // The spy exists before show(), and its count is looked at before waiting, so a signal
        // sent during show() is not missed.
        QSignalSpy read(window.get(), &AccountWindow::passwordRead);
        window->show();
        EXPECT_TRUE(read.count() > 0 || read.wait(10000));
        return window;
    }

    // Finds a child by object name and type; a wrong type counts as missing. The check is
    // non-fatal because gtest's fatal assertions cannot be used in a function that returns a
    // value.
    template <typename Widget = QWidget> static Widget* control(QWidget& window, const char* name) {
        auto* found = window.findChild<Widget*>(QString::fromUtf8(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Types into a field as a person does, over what it held.
    static void type(QWidget& window, const char* field, const std::string& text) {
        auto* edit = control<QLineEdit>(window, field);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::fromStdString(text));
    }

    // Sets the three account fields through key events, so the window's own handlers for edits run
    // as they would for a person.
    static void typeAccount(QWidget& window, const std::string& url, const std::string& user,
                            const std::string& password) {
        type(window, "ServerAddress", url);
        type(window, "UserName", user);
        type(window, "Password", password);
    }

    // Waits for the window to close after OK (the keyring answers first); its result.
    static int closed(QDialog& window) {
        // The window hides after the event loop has run, so this handles events until it does, for
        // ten seconds at most. The result is read afterwards, when it is final.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 10000));
        return window.result();
    }

    // Returns whether the search ended within a minute, be it with success or failure; the outcome
    // stands in the FindStatus label. The wait counts signals that arrive after the click has
    // returned, so findEnded has to come through the event loop.
    static bool find(AccountWindow& window) {
        QSignalSpy ended(&window, &AccountWindow::findEnded);
        QTest::mouseClick(control<QPushButton>(window, "Find"), Qt::LeftButton);
        return ended.wait(60000);
    }

    // The texts of a combo box from top to bottom, so comparing the list checks the order as well
    // as the content.
    static QStringList items(QWidget& window, const char* combo) {
        QStringList texts;
        auto* box = control<QComboBox>(window, combo);
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }

    // What the file holds, as another program reads it.
    SyncChoices choicesInFile() const {
        // A second connection sees what was committed, not what the window's connection merely
        // holds. If it cannot be opened, default choices are returned, which equal those of a file
        // without an account.
        const auto other = store::openOrganizerDatabase(organizer->dir()).connection;
        return other ? davsync::readSyncChoices(*other) : SyncChoices{};
    }

    // Builds the key with the same address, trailing slash included, that the tests type into the
    // window; another spelling of the address could give another key.
    QString key(const std::string& user) const {
        return davsync::Keyring::accountKey(QString::fromStdString(server->url("/")),
                                            QString::fromStdString(user));
    }

    // Static because the suite's set-up runs before any fixture object exists.
    static RadicaleServer* server;
    RecordingToolkit::Guard toolkit;
    std::shared_ptr<StandInKeyring::Contents> keyring = std::make_shared<StandInKeyring::Contents>();
    StandInKeyring::Guard keyringGuard{keyring};
    std::unique_ptr<TempOrganizer> organizer;
    std::shared_ptr<store::Connection> connection;
};

RadicaleServer* AccountWindowTest::server = nullptr;

// Follows one account from typing through OK into the file and the keyring, and back into a newly
// opened window.
TEST_F(AccountWindowTest, OkStoresTheChoicesInTheFileAndThePasswordOnlyInTheKeyring) {
    const std::string user = server->addUser(kPassword);
    auto window = openWindow();
    typeAccount(*window, server->url("/"), user, kPassword);
    // A click toggles the box. The journal starts out chosen, so this takes it out, and the
    // expected modules below are phone and planner alone.
    control<QCheckBox>(*window, "SyncJournal")->click();
    control<QCheckBox>(*window, "SyncEvery")->click();
    control<QSpinBox>(*window, "EveryMinutes")->setValue(15);
    control<QCheckBox>(*window, "SyncAtStartAndEnd")->click();
    // Enter in a field is OK.
    QTest::keyClick(control(*window, "Password"), Qt::Key_Return);
    EXPECT_EQ(closed(*window), QDialog::Accepted);

    SyncChoices expected;
    expected.serverUrl = server->url("/");
    expected.userName = user;
    // The calendar's box stands for Table::Planner.
    expected.modules = {Table::Phone, Table::Planner};
    expected.everyMinutes = 15;
    expected.atStartAndEnd = true;
    EXPECT_EQ(choicesInFile(), expected);
    // Comparing the whole map also shows that nothing else was stored under another key.
    EXPECT_EQ(keyring->passwords, (std::map<QString, QString>{{key(user), kPassword}}));
    // The window shares the connection, so both have to go before the database is closed and its
    // files are read.
    window.reset();
    connection.reset();
    // Goes through the whole folder and not just Kestrova.mdb, so a side file of the database
    // holding the password would be found too.
    for (const auto& entry : std::filesystem::directory_iterator(organizer->dir()))
        EXPECT_EQ(fileBytes(entry.path()).find(kPassword), std::string::npos) << entry.path();
    EXPECT_TRUE(toolkit->messages.empty()) << toolkit->prompts().join('\n').toStdString();

    // Opened again, the window shows what was stored, the password from the keyring.
    connection = store::openOrganizerDatabase(organizer->dir()).connection;
    // The new window has nothing but the file and the keyring to fill its fields from, since the
    // first one is gone.
    auto again = openWindow();
    EXPECT_EQ(control<QLineEdit>(*again, "ServerAddress")->text().toStdString(), server->url("/"));
    EXPECT_EQ(control<QLineEdit>(*again, "Password")->text(), kPassword);
    EXPECT_EQ(control<QLineEdit>(*again, "Password")->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(control<QCheckBox>(*again, "SyncJournal")->isChecked());
    EXPECT_EQ(control<QSpinBox>(*again, "EveryMinutes")->value(), 15);
    // What the window offers as its choices must equal what was stored, so pressing OK again would
    // change nothing.
    EXPECT_EQ(again->choices(), expected);
}

// Starts from an account that is already stored, so that Cancel is shown to keep old values and
// not merely to leave an empty file empty.
TEST_F(AccountWindowTest, CancelStoresNothing) {
    SyncChoices before;
    before.serverUrl = server->url("/");
    before.userName = "kept";
    // writeSyncChoices returns an error text, which is empty on success.
    ASSERT_EQ(davsync::writeSyncChoices(*connection, before), "");
    keyring->passwords[key("kept")] = "old";
    // Taken after the setup has written its choices and before the window opens, so opening the
    // window is covered by the comparison as well.
    const std::string bytes = fileBytes(organizer->databasePath());

    auto window = openWindow();
    typeAccount(*window, "https://elsewhere.example/", "other", "new-secret");
    control<QCheckBox>(*window, "SyncPhone")->click();
    control<QCheckBox>(*window, "SyncAtStartAndEnd")->click();
    // Escape is pressed inside a field, after changes to text, a module and the schedule, so each
    // kind of edit is discarded together.
    QTest::keyClick(control(*window, "UserName"), Qt::Key_Escape);
    EXPECT_EQ(closed(*window), QDialog::Rejected);
    // Lets events still queued after closing run, so a late write would show in the checks below.
    QTest::qWait(0);

    EXPECT_EQ(choicesInFile(), before);
    EXPECT_EQ(fileBytes(organizer->databasePath()), bytes);
    EXPECT_EQ(keyring->passwords, (std::map<QString, QString>{{key("kept"), "old"}}));
}

// Fills an account with one address book and three calendars, lets Find list them, and stores a
// collection picked by keyboard.
TEST_F(AccountWindowTest, FindListsTheCollectionsOfTheAccountAndTheChosenOneIsStored) {
    const std::string user = server->addUser(kPassword);
    {
        // The collections are made with the sync client itself, as the user who will be typed into
        // the window.
        davsync::DavClient client({server->url("/"), user, kPassword, {}});
        const davsync::Discovery homes = client.discover();
        client.createAddressBook(homes.addressBookHome, "contacts", "Contacts");
        // The two flags decide which list a calendar shows up in: the first the Calendar list, the
        // second the Journal list. Work is in the first list, Diary in the second and Home in
        // both.
        client.createCalendar(homes.calendarHome, "work", "Work", true, false);
        client.createCalendar(homes.calendarHome, "home", "Home", true, true);
        client.createCalendar(homes.calendarHome, "diary", "Diary", false, true);
    }
    auto window = openWindow();
    typeAccount(*window, server->url("/"), user, kPassword);
    ASSERT_TRUE(find(*window));
    // Home counts once although two lists offer it, so the total is 3 calendars and not 4.
    EXPECT_EQ(control<QLabel>(*window, "FindStatus")->text(),
              "Found 1 address book and 3 calendars. Choose the collection of each book below.");
    const QString home = QString::fromStdString("/" + user + "/");
    EXPECT_EQ(items(*window, "CollectionPhone"),
              QStringList({"Found at the first sync", "Contacts (" + home + "contacts/)"}));
    // Work was created before Home, yet Home is listed first, so the lists do not follow the order
    // of creation.
    EXPECT_EQ(
        items(*window, "CollectionCalendar"),
        QStringList({"Found at the first sync", "Home (" + home + "home/)", "Work (" + home + "work/)"}));
    EXPECT_EQ(
        items(*window, "CollectionJournal"),
        QStringList({"Found at the first sync", "Diary (" + home + "diary/)", "Home (" + home + "home/)"}));

    // Chosen by keyboard, as a person does: the Work calendar for the Calendar/Scheduler.
    auto* calendar = control<QComboBox>(*window, "CollectionCalendar");
    calendar->setFocus();
    // The first entry, "Found at the first sync", is selected at the start; one step down reaches
    // Home and the second reaches Work.
    QTest::keyClick(calendar, Qt::Key_Down);
    QTest::keyClick(calendar, Qt::Key_Down);
    ASSERT_EQ(calendar->currentText(), "Work (" + home + "work/)");
    QTest::mouseClick(control<QPushButton>(*window, "AccountOk"), Qt::LeftButton);
    EXPECT_EQ(closed(*window), QDialog::Accepted);
    const SyncChoices stored = choicesInFile();
    // The path alone is stored, without the title shown in the list. Books left at "Found at the
    // first sync" get no entry in the map.
    EXPECT_EQ(stored.collections, (std::map<Table, std::string>{{Table::Planner, "/" + user + "/work/"}}));
}

// Closes the window in the middle of a search and checks that the search stops quietly and leaves
// no choices in the file.
TEST_F(AccountWindowTest, ClosingTheWindowStopsAFindTheServerDoesNotAnswer) {
    StandInServer silent({""});
    auto window = openWindow();
    typeAccount(*window, silent.url("/"), "ann", kPassword);
    QSignalSpy ended(window.get(), &AccountWindow::findEnded);
    QTest::mouseClick(control<QPushButton>(*window, "Find"), Qt::LeftButton);
    // Once the request has reached the server the search is truly under way; pressing Escape
    // earlier could close the window before there was anything to stop.
    silent.waitForRequest();
    EXPECT_TRUE(window->finding());
    EXPECT_FALSE(control<QPushButton>(*window, "Find")->isEnabled());
    QTest::keyClick(control(*window, "Password"), Qt::Key_Escape);
    EXPECT_EQ(closed(*window), QDialog::Rejected);
    EXPECT_FALSE(window->finding());
    // A findEnded still waiting in the event queue would be delivered here, so the count of 0
    // means that none was pending.
    QTest::qWait(0);
    EXPECT_EQ(ended.count(), 0);
    EXPECT_EQ(choicesInFile(), SyncChoices{});
}

// A Find that fails says why in words a person can act on, and the window stays usable.
struct FindFailure {
    // Picks the branch in SaysWhatToDo and also becomes the test's name, so it must consist of
    // letters and digits, and a change here has to be made there too.
    const char* name;
    const char* expected; // the start of the status text
};

// Adds a TLS server to the fixture for the certificate case. Its static set-up and tear-down hide
// those of the base class, so they must call them; otherwise the plain server would be missing.
class FindFailureTest : public AccountWindowTest, public ::testing::WithParamInterface<FindFailure> {
protected:
    static void SetUpTestSuite() {
        AccountWindowTest::SetUpTestSuite();
        tlsServer = new RadicaleServer(RadicaleServer::Transport::Tls);
    }
    static void TearDownTestSuite() {
        delete tlsServer;
        tlsServer = nullptr;
        AccountWindowTest::TearDownTestSuite();
    }
    static RadicaleServer* tlsServer;
};

RadicaleServer* FindFailureTest::tlsServer = nullptr;

// Starts from an account that would work and spoils one thing per case, so the status text can be
// tied to that one cause.
TEST_P(FindFailureTest, SaysWhatToDo) {
    const std::string name = GetParam().name;
    // Holds its port until the test ends, so no other server can begin to answer there during the
    // search.
    const testing_support::ClosedPort nothingThere;
    std::string url = server->url("/");
    std::string user = server->addUser(kPassword);
    std::string password = kPassword;
    if (name == "WrongPassword")
        password = "not-the-password";
    else if (name == "Unreachable")
        url = nothingThere.url();
    else if (name == "UntrustedCertificate") {
        // The user is created on the TLS server as well, so name and password are right and the
        // self-signed certificate is the sole obstacle.
        url = tlsServer->url("/");
        user = tlsServer->addUser(kPassword);
    }
    auto window = openWindow();
    typeAccount(*window, url, user, password);
    ASSERT_TRUE(find(*window));
    const QString status = control<QLabel>(*window, "FindStatus")->text();
    EXPECT_TRUE(status.startsWith(GetParam().expected)) << status.toStdString();
    // Checks the password actually typed, which in the WrongPassword case is the wrong one.
    EXPECT_FALSE(status.contains(QString::fromStdString(password))) << status.toStdString();
    EXPECT_TRUE(control<QPushButton>(*window, "Find")->isEnabled());
    // A failed search leaves the list with its default entry and nothing half filled in.
    EXPECT_EQ(items(*window, "CollectionPhone"), QStringList({"Found at the first sync"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, FindFailureTest,
                         ::testing::Values(FindFailure{"WrongPassword", "Wrong password or user name"},
                                           FindFailure{"Unreachable", "The server cannot be reached"},
                                           FindFailure{"UntrustedCertificate",
                                                       "The server's certificate is not trusted"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Forget asks first; Yes clears the account, its password, the sync state and the choices, and the
// entries stay; No leaves everything.
class ForgetTest : public AccountWindowTest, public ::testing::WithParamInterface<int> {};

// Runs once for Yes and once for No; most checks compare against yes, so a single body states both
// outcomes.
TEST_P(ForgetTest, AsksFirst) {
    const bool yes = GetParam() == ui::ResultYes;
    const std::string user = server->addUser(kPassword);
    davsync::SyncRequest request;
    request.serverUrl = server->url("/");
    request.userName = user;
    request.password = kPassword;
    // A real sync first fills the stored account, items and collection. Without it the checks for
    // Yes would pass on tables that were empty anyway.
    ASSERT_TRUE(davsync::synchronize(*connection, request).finished());
    SyncChoices choices;
    choices.serverUrl = server->url("/");
    choices.userName = user;
    choices.atStartAndEnd = true;
    ASSERT_EQ(davsync::writeSyncChoices(*connection, choices), "");
    keyring->passwords[key(user)] = kPassword;

    auto window = openWindow();
    // Queued before the click, because the toolkit answers the box as soon as it is asked.
    toolkit->answers = {GetParam()};
    QTest::mouseClick(control<QPushButton>(*window, "ForgetAccount"), Qt::LeftButton);
    // Handles what the click left in the event queue before the file and the keyring are examined.
    QTest::qWait(0);
    ASSERT_EQ(toolkit->messages.size(), 1u);
    EXPECT_EQ(toolkit->messages[0].style, ui::YesNo);
    EXPECT_TRUE(toolkit->messages[0].prompt.contains(QString::fromStdString(user)));

    EXPECT_EQ(choicesInFile(), yes ? SyncChoices{} : choices);
    EXPECT_EQ(keyring->passwords.empty(), yes);
    EXPECT_EQ(store::readSyncAccount(*connection).has_value(), !yes);
    EXPECT_EQ(store::readSyncItems(*connection, Table::Phone).empty(), yes);
    EXPECT_EQ(store::readSyncCollection(*connection, Table::Phone).has_value(), !yes);
    // Ann and Bob remain after either answer: forgetting drops the sync data, not the entries.
    EXPECT_EQ(organizer->table(Table::Phone).size(), 2u);
    EXPECT_EQ(control<QLineEdit>(*window, "ServerAddress")->text().isEmpty(), yes);
    // With no account left there is nothing to forget, so the button is disabled after Yes.
    EXPECT_EQ(control<QPushButton>(*window, "ForgetAccount")->isEnabled(), !yes);
}

INSTANTIATE_TEST_SUITE_P(Answers, ForgetTest, ::testing::Values(ui::ResultYes, ui::ResultNo),
                         [](const auto& info) { return info.param == ui::ResultYes ? "Yes" : "No"; });

// Lets the disk refuse the write at OK, then presses OK again in the same window to show that the
// typed account was not lost.
TEST_F(AccountWindowTest, AWriteTheFileRefusesIsReportedAndTheWindowStays) {
    const std::string user = server->addUser(kPassword);
    auto window = openWindow();
    typeAccount(*window, server->url("/"), user, kPassword);
    {
        // Writes in the organizer's folder fail with ENOSPC while this object lives; the inner
        // block limits it to the first OK.
        FaultyDisk::Fault full(organizer->dir(), ENOSPC);
        QTest::mouseClick(control<QPushButton>(*window, "AccountOk"), Qt::LeftButton);
        QTest::qWait(0);
        ASSERT_EQ(toolkit->messages.size(), 1u);
        EXPECT_EQ(toolkit->messages[0].title, ui::kErrorTitle);
        EXPECT_TRUE(toolkit->messages[0].prompt.contains("could not be written"))
            << toolkit->prompts().join('\n').toStdString();
        EXPECT_TRUE(toolkit->messages[0].prompt.contains("Kestrova.mdb"));
        EXPECT_TRUE(window->isVisible());
        // The password must not reach the keyring when its account could not be written to the
        // file.
        EXPECT_TRUE(keyring->passwords.empty());
    }
    // Read after the fault has ended, so this shows the file's real content: the refused write
    // left no partial choices.
    EXPECT_EQ(choicesInFile(), SyncChoices{});
    // The same OK once the disk takes writes again.
    QTest::mouseClick(control<QPushButton>(*window, "AccountOk"), Qt::LeftButton);
    EXPECT_EQ(closed(*window), QDialog::Accepted);
    EXPECT_EQ(choicesInFile().userName, user);
    EXPECT_EQ(keyring->passwords.count(key(user)), 1u);
}

// A missing keyring is told by a note in the window itself, so the list of message boxes must stay
// empty through to the end of OK.
TEST_F(AccountWindowTest, WithoutAKeyringThePersonIsToldOnceInTheWindow) {
    // Set before the window opens, because the window asks the keyring while it is being shown.
    keyring->unavailable = true;
    const std::string user = server->addUser(kPassword);
    auto window = openWindow();
    auto* note = control<QLabel>(*window, "KeyringNote");
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().contains("asked at each start")) << note->text().toStdString();
    typeAccount(*window, server->url("/"), user, kPassword);
    QTest::mouseClick(control<QPushButton>(*window, "AccountOk"), Qt::LeftButton);
    EXPECT_EQ(closed(*window), QDialog::Accepted);
    EXPECT_TRUE(toolkit->messages.empty()) << toolkit->prompts().join('\n').toStdString();
    EXPECT_EQ(keyring->passwords.count(key(user)), 1u);
}

TEST_F(AccountWindowTest, EveryControlHasItsLabelAsAccessibleNameAndAMnemonicOfItsOwn) {
    auto window = openWindow();
    QStringList mnemonics;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Skips what a person cannot reach with the focus, and Qt's inner widgets, whose names
        // begin with qt_ or are empty.
        if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisible() || widget->objectName().isEmpty() ||
            widget->objectName().startsWith("qt_"))
            continue;
        EXPECT_FALSE(widget->accessibleName().isEmpty()) << widget->objectName().toStdString();
    }
    // This pass also takes in hidden widgets. A label counts when it has a buddy, since its
    // mnemonic then moves the focus to that control.
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        QString text;
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        else if (auto* label = qobject_cast<QLabel*>(widget); label && label->buddy())
            text = label->text();
        // The character after the ampersand is the mnemonic, so "Sync &Account..." would give a.
        // Lower case makes &A and &a clash, as they do on the keyboard. An ampersand at the very
        // end is ignored.
        const int amp = text.indexOf('&');
        if (amp >= 0 && amp + 1 < text.size())
            mnemonics << text.mid(amp + 1, 1).toLower();
    }
    mnemonics.sort();
    // removeDuplicates returns how many entries it took out, so 0 means that no two controls share
    // a letter. It also changes the list, leaving distinct letters for the next check.
    EXPECT_EQ(mnemonics.removeDuplicates(), 0) << mnemonics.join(' ').toStdString();
    // A lower bound, so the check for duplicates cannot pass merely because few or no mnemonics
    // were found.
    EXPECT_GE(mnemonics.size(), 12);
}

// Walks Qt's focus chain, which is a ring, from ServerAddress until it comes round again, noting
// the named widgets that Tab stops at.
TEST_F(AccountWindowTest, TabGoesFromTheAccountDownToTheButtons) {
    auto window = openWindow();
    QStringList order;
    QWidget* widget = control(*window, "ServerAddress");
    do {
        // The policy is a set of flags, so testing the Tab bit also accepts StrongFocus and
        // WheelFocus, which contain it.
        if ((widget->focusPolicy() & Qt::TabFocus) && !widget->objectName().isEmpty() &&
            !widget->objectName().startsWith("qt_"))
            order << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget->objectName() != "ServerAddress");
    EXPECT_EQ(order, QStringList({"ServerAddress", "UserName", "Password", "Find", "SyncPhone",
                                  "CollectionPhone", "SyncCalendar", "CollectionCalendar", "SyncJournal",
                                  "CollectionJournal", "SyncEvery", "EveryMinutes", "SyncAtStartAndEnd",
                                  "ForgetAccount", "AccountOk", "AccountCancel"}));
    // The default button is the one that Enter in a field presses, which the test of OK relies on.
    EXPECT_TRUE(control<QPushButton>(*window, "AccountOk")->isDefault());
}

// Needs neither a server nor an account, so it does without the fixture and starts the whole main
// window on a fresh organizer.
TEST(AccountMenu, FileSyncAccountOpensTheWindowBesideImportAndExport) {
    // Declared first so that it is in place before the program starts and outlives the window.
    RecordingToolkit::Guard toolkit;
    TempOrganizer organizer;
    auto window = mainwindow::startOrganizer(organizer.dir());
    QAction* account = menuAction(window->state(), "syncAccount");
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->text(), "Sync &Account...");
    auto* file = window->findChild<QMenu*>("File");
    ASSERT_NE(file, nullptr);
    const QList<QAction*> items = file->actions();
    // Fatal, because the first three actions are indexed next.
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(items[0]->objectName(), "import");
    EXPECT_EQ(items[1]->objectName(), "export");
    EXPECT_EQ(items[2], account);
    // No dialog answer is queued, so the toolkit cancels the account window at once and trigger()
    // returns instead of blocking.
    account->trigger();
    ASSERT_EQ(toolkit->dialogs.size(), 1u);
    EXPECT_EQ(toolkit->dialogs[0].name, "AccountWindow");
    EXPECT_EQ(toolkit->dialogs[0].title, "Sync Account");
}

} // namespace
