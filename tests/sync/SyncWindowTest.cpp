// File, Synchronize in the real main window against a real Radicale, with another client as the other
// device: what the books show and the file holds afterwards, Stop and closing during a sync, edits the
// sync must leave alone, and what the person is told or asked.
#include "mainwindow/KestrovaMain.h"
#include "mainwindow/StartUp.h"
#include "store/Append.h"
#include "store/Database.h"
#include "store/SyncState.h"
#include "support/MainWindowSupport.h"
#include "support/OtherClient.h"
#include "support/RadicaleServer.h"
#include "support/RecordingToolkit.h"
#include "support/TempOrganizer.h"
#include "sync/SyncChoices.h"
#include "sync/SyncRun.h"
#include "sync/window/Keyring.h"
#include "sync/window/SyncCommands.h"
#include "sync/window/SyncReportWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace testing_support;
using store::Table;
using ui::Module;

namespace {

constexpr const char* kPassword = "window-Pass-93";

// Answers from the event loop with the password it was given, and keeps what it is told to keep.
class StandInKeyring : public davsync::Keyring {
public:
    explicit StandInKeyring(std::optional<QString> password) : password_(std::move(password)) {}
    void readPassword(const QString&, QObject* context, ReadDone done) override {
        QMetaObject::invokeMethod(
            context, [done, password = password_] { done(password, {}); }, Qt::QueuedConnection);
    }
    void writePassword(const QString&, const QString& password, QObject* context, WriteDone done) override {
        password_ = password;
        ++writes;
        QMetaObject::invokeMethod(
            context, [done] { done(true, {}); }, Qt::QueuedConnection);
    }
    void removePassword(const QString&, QObject* context, WriteDone done) override {
        password_.reset();
        QMetaObject::invokeMethod(
            context, [done] { done(true, {}); }, Qt::QueuedConnection);
    }
    int writes = 0;
    const std::optional<QString>& password() const { return password_; }

private:
    std::optional<QString> password_;
};

std::string card(const std::string& uid, const std::string& first, const std::string& last) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nN:" + last + ";" + first + ";;;\r\nFN:" + first +
           " " + last + "\r\nEND:VCARD\r\n";
}

std::vector<std::string> firstNames(const std::vector<store::Record>& records) {
    std::vector<std::string> names;
    for (const store::Record& record : records)
        if (!record.at("FName").empty())
            names.push_back(record.at("FName"));
    std::sort(names.begin(), names.end());
    return names;
}

class SyncWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new RadicaleServer(); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }

    void SetUp() override { user = server->addUser(kPassword); }
    void TearDown() override {
        window.reset();
        davsync::installKeyring(nullptr);
    }

    // The organizer over the records with the account set up, and a keyring holding password.
    void start(const store::NewDatabase& content, std::optional<QString> password = QString(kPassword),
               bool withAccount = true, bool atStartAndEnd = false, std::string serverUrl = {}) {
        organizer = std::make_unique<TempOrganizer>(content);
        if (withAccount) {
            auto connection = store::Connection::open(organizer->databasePath());
            davsync::SyncChoices choices;
            choices.serverUrl = serverUrl.empty() ? server->url("/") : serverUrl;
            choices.userName = user;
            choices.atStartAndEnd = atStartAndEnd;
            ASSERT_EQ(davsync::writeSyncChoices(*connection, choices), "");
        }
        auto keyring = std::make_unique<StandInKeyring>(std::move(password));
        keys = keyring.get();
        davsync::installKeyring(std::move(keyring));
        window = mainwindow::startOrganizer(std::filesystem::current_path());
        window->show();
    }

    davsync::SyncCommands& sync() { return window->syncCommands(); }
    ui::MainState& state() { return window->state(); }
    void run(const QString& action) { menuAction(state(), action)->trigger(); }
    template <typename T = QWidget> T* find(const QString& name) {
        T* found = window->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // The status line's short text, and the whole sentence it shows when the pointer rests on it.
    QString statusShown() { return find<QToolButton>("SyncStatusText")->text(); }
    QString statusText() { return find<QToolButton>("SyncStatusText")->toolTip(); }
    // Whether the sync's part of the status line shows whole, without making the line taller.
    void expectStatusLineFits(int heightWithoutSync) {
        QWidget* part = find<QWidget>("SyncStatus");
        EXPECT_GE(part->width(), part->sizeHint().width());
        EXPECT_EQ(window->statusBar()->height(), heightWithoutSync);
    }

    // File, Synchronize, waited for to its end.
    const davsync::SyncReport& synchronize() {
        run("synchronize");
        EXPECT_TRUE(QTest::qWaitFor([this] { return !sync().isSyncing(); }, 60000));
        EXPECT_TRUE(sync().lastReport().has_value());
        static const davsync::SyncReport none;
        return sync().lastReport() ? *sync().lastReport() : none;
    }
    void synchronizeOk() {
        const davsync::SyncReport& report = synchronize();
        ASSERT_TRUE(report.finished()) << davsync::reportText(report);
    }

    OtherClient phone() const { return OtherClient(server->url(""), user, kPassword); }
    std::string contactsPath() const { return "/" + user + "/kestrova-contacts/"; }

    // The server item of a record of the file, by the sync state the file keeps.
    store::SyncItem itemOf(Table table, const std::string& firstName) {
        auto connection = store::Connection::open(organizer->databasePath());
        std::int64_t rowid = 0;
        for (const store::StoredRecord& record : store::readModuleRecords(*connection, table))
            if (record.texts[0] == firstName)
                rowid = record.rowid;
        for (store::SyncItem& item : store::readSyncItems(*connection, table))
            if (item.recordId == rowid && rowid != 0)
                return item;
        ADD_FAILURE() << "no server item for " << firstName;
        return {};
    }

    // The contacts a fresh device brings from the server: every first name once per card there.
    std::vector<std::string> namesOnTheServer() {
        TempOrganizer other;
        auto connection = store::Connection::open(other.databasePath());
        davsync::SyncRequest request;
        request.serverUrl = server->url("/");
        request.userName = user;
        request.password = kPassword;
        request.modules = {Table::Phone};
        const davsync::SyncReport report = davsync::synchronize(*connection, request);
        EXPECT_TRUE(report.finished()) << davsync::reportText(report);
        connection.reset();
        return firstNames(other.table(Table::Phone));
    }

    static RadicaleServer* server;
    std::string user;
    RecordingToolkit::Guard toolkit;
    std::unique_ptr<TempOrganizer> organizer;
    StandInKeyring* keys = nullptr;
    std::unique_ptr<mainwindow::KestrovaMain> window;
};

RadicaleServer* SyncWindowTest::server = nullptr;

std::vector<store::Record> contacts(int count) {
    std::vector<store::Record> records;
    for (int i = 0; i < count; ++i)
        records.push_back({{"FName", "Person" + std::to_string(1000 + i)}, {"LName", "Many"}});
    return records;
}

TEST_F(SyncWindowTest, AContactAddedByTheOtherDeviceShowsAtOnceAndALocalChangeReachesIt) {
    start({.phone = records("FName", {"Ann", "Bob"})});
    synchronizeOk();
    ASSERT_EQ(phone().put(contactsPath() + "zed.vcf", card("zed-1", "Zoe", "Zed")).status, 201);
    store::RecordSource& book = state().source(Module::Phone);
    book.moveLast(); // Bob, kept current through the sync
    ASSERT_EQ(book.field("FName"), "Bob");

    synchronizeOk();
    EXPECT_EQ(book.field("FName"), "Bob");
    EXPECT_EQ(state().recordCountPanel(), "3 Records");
    EXPECT_TRUE(book.hasRecordAfterCurrent()); // the navigator reaches the new one
    book.moveLast();
    EXPECT_EQ(find<QLineEdit>("Text1")->text(), "Zoe");
    EXPECT_EQ(firstNames(organizer->table(Table::Phone)), (std::vector<std::string>{"Ann", "Bob", "Zoe"}));
    EXPECT_EQ(statusShown(), "1 in, 0 out");
    EXPECT_TRUE(statusText().startsWith("Synchronized: 1 came, 0 went.")) << statusText().toStdString();

    // Changed here through Entry, Edit and Save, then synchronized: the other device reads it.
    run("edit1");
    QLineEdit* lastName = find<QLineEdit>("Text9");
    lastName->selectAll();
    QTest::keyClicks(lastName, "Zedmore");
    run("editsave");
    synchronizeOk();
    EXPECT_NE(phone().get(itemOf(Table::Phone, "Zoe").href).body.find("Zedmore"), std::string::npos);
    EXPECT_EQ(statusShown(), "0 in, 1 out");
}

TEST_F(SyncWindowTest, StopLeavesBothSidesSoTheNextSyncFinishesWithNothingTwice) {
    start({.phone = contacts(150)});
    const int lineHeight = window->statusBar()->height();
    run("synchronize");
    // Stopped while entries are on their way, from the status line's Stop.
    ASSERT_TRUE(QTest::qWaitFor([this] { return statusText().contains("Sending changes ("); }, 60000));
    ASSERT_TRUE(find<QToolButton>("SyncStop")->isVisible());
    expectStatusLineFits(lineHeight);
    QTest::mouseClick(find<QToolButton>("SyncStop"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !sync().isSyncing(); }, 60000));
    ASSERT_TRUE(sync().lastReport());
    EXPECT_EQ(sync().lastReport()->fault, davsync::Fault::Stopped)
        << davsync::reportText(*sync().lastReport());
    EXPECT_TRUE(statusText().startsWith("Synchronization stopped")) << statusText().toStdString();
    EXPECT_FALSE(find<QToolButton>("SyncStop")->isVisible());

    synchronizeOk();
    const std::vector<std::string> here = firstNames(organizer->table(Table::Phone));
    EXPECT_EQ(here.size(), 150u);
    EXPECT_EQ(namesOnTheServer(), here);
}

TEST_F(SyncWindowTest, EscStopsASyncAsStopDoes) {
    start({.phone = contacts(150)});
    run("synchronize");
    ASSERT_TRUE(QTest::qWaitFor([this] { return statusText().contains("Sending changes ("); }, 60000));
    QTest::keyClick(window.get(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !sync().isSyncing(); }, 60000));
    EXPECT_EQ(sync().lastReport()->fault, davsync::Fault::Stopped);
}

// A sync never starts from the window while an entry is edited, but one already running meets edits
// begun meanwhile. Edited first, then synchronized (the window's registry handed to the sync as the window
// hands it): the server's change waits, the typed text is saved, and the next sync keeps both versions.
TEST_F(SyncWindowTest, ARecordBeingEditedIsLeftAsItIsAndTheNextSyncKeepsBothVersions) {
    start({.phone = records("FName", {"Ann"})});
    synchronizeOk();
    const store::SyncItem ann = itemOf(Table::Phone, "Ann");
    ASSERT_EQ(phone().put(ann.href, card(ann.uid, "Ann", "FromPhone")).status / 100, 2);

    run("edit1");
    QLineEdit* lastName = find<QLineEdit>("Text9");
    QTest::keyClicks(lastName, "Typed");
    {
        auto beside = store::Connection::openBeside(*state().connection());
        davsync::SyncRequest request;
        request.password = kPassword;
        request.edits = state().editsInProgress();
        const davsync::SyncReport left = davsync::synchronize(*beside, request);
        ASSERT_TRUE(left.finished()) << davsync::reportText(left);
        ASSERT_EQ(left.modules.at(0).leftWhileEdited, std::vector<std::string>{"Ann"});
        EXPECT_EQ(left.modules.at(0).changedHere, 0);
    }
    EXPECT_EQ(lastName->text(), "Typed");
    EXPECT_EQ(organizer->table(Table::Phone).at(0).at("LName"), "");

    run("editsave");
    EXPECT_EQ(organizer->table(Table::Phone).at(0).at("LName"), "Typed");
    const davsync::SyncReport& both = synchronize();
    ASSERT_TRUE(both.finished()) << davsync::reportText(both);
    EXPECT_EQ(both.modules.at(0).conflicts.size(), 1u);
    std::multiset<std::string> lastNames;
    for (const store::Record& record : organizer->table(Table::Phone))
        lastNames.insert(record.at("LName"));
    EXPECT_EQ(lastNames, (std::multiset<std::string>{"FromPhone", "Typed"}));
    EXPECT_NE(phone().get(ann.href).body.find("Typed"), std::string::npos);
}

// Synchronized a moment before the edit begins, before the window heard of it: the edit starts on what the
// sync wrote, so the typed text goes in beside the server's change, not over it.
TEST_F(SyncWindowTest, AnEditBegunRightAfterTheSyncWroteTheRecordStartsOnTheSyncsVersion) {
    start({.phone = records("FName", {"Ann"})});
    synchronizeOk();
    const store::SyncItem ann = itemOf(Table::Phone, "Ann");
    ASSERT_EQ(phone().put(ann.href, card(ann.uid, "Ann", "FromPhone")).status / 100, 2);
    {
        // The same sync the window runs, on a connection beside the window's, finished before the window's
        // event loop runs again.
        auto beside = store::Connection::openBeside(*state().connection());
        davsync::SyncRequest request;
        request.password = kPassword;
        request.edits = state().editsInProgress();
        const davsync::SyncReport report = davsync::synchronize(*beside, request);
        ASSERT_TRUE(report.finished()) << davsync::reportText(report);
        ASSERT_EQ(report.modules.at(0).changedHere, 1);
    }
    EXPECT_EQ(find<QLineEdit>("Text9")->text(), ""); // the window still shows what it read before

    run("edit1");
    EXPECT_EQ(find<QLineEdit>("Text9")->text(), "FromPhone");
    QLineEdit* firstName = find<QLineEdit>("Text1");
    firstName->selectAll();
    QTest::keyClicks(firstName, "Anna");
    run("editsave");
    const store::Record saved = organizer->table(Table::Phone).at(0);
    EXPECT_EQ(saved.at("FName"), "Anna");
    EXPECT_EQ(saved.at("LName"), "FromPhone");
}

struct Refusal {
    const char* name;
    const char* action;
    const char* says;
};

class SyncRefusalTest : public SyncWindowTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SyncRefusalTest, SaysWhatToDoAndSyncsNothing) {
    const bool withAccount = std::string(GetParam().name) != "NoAccount";
    start({.phone = records("FName", {"Ann"})}, QString(kPassword), withAccount);
    if (*GetParam().action)
        run(GetParam().action);
    run("synchronize");
    ASSERT_EQ(toolkit->messages.size(), 1u);
    EXPECT_TRUE(toolkit->messages[0].prompt.startsWith(GetParam().says))
        << toolkit->messages[0].prompt.toStdString();
    EXPECT_TRUE(toolkit->messages[0].prompt.endsWith(".")) << toolkit->messages[0].prompt.toStdString();
    EXPECT_FALSE(sync().isSyncing());
    QTest::qWait(50);
    EXPECT_FALSE(sync().lastReport().has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SyncRefusalTest,
    ::testing::Values(Refusal{"WhileEditing", "edit1", "Save or Cancel first"},
                      Refusal{"WhileAdding", "new", "Save or Cancel first"},
                      Refusal{"NoAccount", "",
                              "No sync account is set up yet. Choose File, Sync Account..."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SyncWindowTest, AWrongPasswordIsAskedAgainThenTheSyncRunsAndTheNewOneIsKept) {
    start({.phone = records("FName", {"Ann"})}, QString("not-the-password"));
    QStringList asked;
    sync().setAskPassword([&asked](const QString& why, davsync::SyncCommands::PasswordAnswer answer) {
        asked << why;
        answer(QString(kPassword));
    });
    synchronizeOk();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains("did not accept the password")) << asked[0].toStdString();
    EXPECT_TRUE(toolkit->messages.empty());
    EXPECT_EQ(namesOnTheServer(), (std::vector<std::string>{"Ann"}));
    ASSERT_TRUE(QTest::qWaitFor([this] { return keys->writes == 1; }, 5000));
    EXPECT_EQ(keys->password(), QString(kPassword));
}

TEST_F(SyncWindowTest, NoPasswordKeptAsksForIt) {
    start({.phone = records("FName", {"Ann"})}, std::nullopt);
    QStringList asked;
    sync().setAskPassword([&asked](const QString& why, davsync::SyncCommands::PasswordAnswer answer) {
        asked << why;
        answer(std::nullopt); // cancelled
    });
    run("synchronize");
    ASSERT_TRUE(QTest::qWaitFor([this] { return !sync().isSyncing(); }, 5000));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith("No password is kept")) << asked[0].toStdString();
    EXPECT_FALSE(sync().lastReport().has_value());
}

TEST_F(SyncWindowTest, ClosingTheWindowDuringASyncEndsItAndTheNextSyncFinishesTheJob) {
    start({.phone = contacts(150)});
    run("synchronize");
    ASSERT_TRUE(QTest::qWaitFor([this] { return statusText().contains("Sending changes ("); }, 60000));
    ASSERT_TRUE(window->close());
    // The sync has ended with the close: nothing of it runs on when the window goes.
    EXPECT_FALSE(sync().isSyncing());
    window.reset();

    auto connection = store::Connection::open(organizer->databasePath());
    davsync::SyncRequest request;
    request.password = kPassword;
    const davsync::SyncReport report = davsync::synchronize(*connection, request);
    ASSERT_TRUE(report.finished()) << davsync::reportText(report);
    connection.reset();
    const std::vector<std::string> here = firstNames(organizer->table(Table::Phone));
    EXPECT_EQ(here.size(), 150u);
    EXPECT_EQ(namesOnTheServer(), here);
}

TEST_F(SyncWindowTest, TheReportListsAConflictAndGoToShowsTheCopy) {
    start({.phone = records("FName", {"Ann", "Bob", "Cy"})});
    const int lineHeight = window->statusBar()->height();
    synchronizeOk();
    const store::SyncItem bob = itemOf(Table::Phone, "Bob");
    ASSERT_EQ(phone().put(bob.href, card(bob.uid, "Bob", "FromPhone")).status / 100, 2);
    state().source(Module::Phone).setAbsolutePosition(1);
    run("edit1");
    QTest::keyClicks(find<QLineEdit>("Text9"), "Typed");
    run("editsave");
    synchronizeOk();
    // The copy came here and went up as an entry of its own, beside the edited one.
    EXPECT_EQ(statusShown(), "1 in, 2 out, 1 conflict");
    expectStatusLineFits(lineHeight);
    EXPECT_TRUE(statusText().startsWith("Synchronized: 1 came, 2 went, 1 conflict kept."));

    state().setCurrentTab(ui::kSearchTab);
    QTest::mouseClick(find<QToolButton>("SyncStatusText"), Qt::LeftButton);
    davsync::SyncReportWindow* report = sync().reportWindow();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->isVisible());
    QPushButton* goTo = report->findChild<QPushButton*>("GoToConflict1");
    ASSERT_NE(goTo, nullptr);
    QTest::mouseClick(goTo, Qt::LeftButton);
    EXPECT_EQ(state().currentTab(), ui::tabOf(Module::Phone));
    EXPECT_EQ(find<QLineEdit>("Text9")->text(), "FromPhone");
    EXPECT_EQ(state().recordCountPanel(), "4 Records");
}

// Chosen to sync at start and at end: the window syncs as it opens, and closing it waits for the last sync,
// which takes along what was saved just before.
TEST_F(SyncWindowTest, AtStartAndEndTheWindowSyncsAsItOpensAndBeforeItCloses) {
    start({.phone = records("FName", {"Ann"})}, QString(kPassword), true, true);
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return sync().lastReport().has_value() && !sync().isSyncing(); }, 60000));
    EXPECT_TRUE(sync().lastReport()->finished()) << davsync::reportText(*sync().lastReport());
    EXPECT_EQ(namesOnTheServer(), std::vector<std::string>{"Ann"});

    run("new");
    QTest::keyClicks(find<QLineEdit>("Text1"), "Bea");
    run("editsave");
    EXPECT_FALSE(window->close()); // not yet: the last sync runs first
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window->isVisible(); }, 60000));
    EXPECT_TRUE(toolkit->messages.empty());
    window.reset();
    EXPECT_EQ(namesOnTheServer(), (std::vector<std::string>{"Ann", "Bea"}));
}

// A sync the organizer starts on its own opens no box: a server that cannot be reached is said on the
// status line.
TEST_F(SyncWindowTest, AnAutomaticSyncToAServerThatCannotBeReachedSaysSoOnTheStatusLineOnly) {
    const testing_support::ClosedPort nothingThere;
    start({.phone = records("FName", {"Ann"})}, QString(kPassword), true, true, nothingThere.url());
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return sync().lastReport().has_value() && !sync().isSyncing(); }, 60000));
    EXPECT_EQ(sync().lastReport()->fault, davsync::Fault::Unreachable);
    EXPECT_TRUE(statusText().contains("cannot be reached")) << statusText().toStdString();
    EXPECT_TRUE(toolkit->messages.empty());

    // The same from File, Synchronize is told in a box.
    synchronize();
    ASSERT_EQ(toolkit->messages.size(), 1u);
    EXPECT_TRUE(toolkit->messages[0].prompt.contains("cannot be reached"))
        << toolkit->messages[0].prompt.toStdString();
}

} // namespace
