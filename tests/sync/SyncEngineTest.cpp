// Two organizers (two devices) and another client syncing through one real Radicale: what each side holds
// afterwards, read back from the files and from the server.
#include "formats/Entries.h"
#include "store/Append.h"
#include "store/Create.h"
#include "store/Database.h"
#include "store/Settings.h"
#include "store/SyncState.h"
#include "support/FileBytes.h"
#include "support/OtherClient.h"
#include "support/RadicaleServer.h"
#include "sync/DavClient.h"
#include "sync/SyncRun.h"

#include <QTemporaryDir>
#include <SQLiteCpp/Database.h>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <thread>

using store::Table;
using testing_support::OtherClient;
using testing_support::RadicaleServer;

namespace {

// Chosen to be text that would not turn up in a database by chance, because one test searches the
// raw bytes of the file for it.
constexpr const char* kPassword = "pass-7Qz!word";

// Apart from the first name the records are alike, so tests tell contacts apart by FName and see
// an edited city stand out. Ann, Bob and Cy with Bob's city edited to "Changed" read back as
// "Changed", "Townsville", "Townsville".
std::vector<store::Record> contacts(const std::vector<std::string>& names) {
    std::vector<store::Record> records;
    for (const std::string& name : names)
        records.push_back({{"FName", name}, {"LName", "Example"}, {"HCity", "Townsville"}});
    return records;
}

// One organizer database in a folder of its own, opened as the organizer opens it.
class Device {
public:
    // The folder member exists before this body runs, so file() already points into it. The file
    // is written first and then opened through the same path a reopen takes.
    explicit Device(const store::NewDatabase& content) {
        store::createOrganizerDatabase(file(), content);
        reopen();
    }
    std::filesystem::path dir() const { return std::filesystem::path(folder_.path().toStdString()); }
    std::filesystem::path file() const { return dir() / "Kestrova.mdb"; }
    store::Connection& connection() { return *connection_; }
    // A failed open comes back as a null connection with a problem text. Throwing that text ends
    // the test there, since connection() dereferences the pointer without checking it.
    void reopen() {
        // The old connection is let go before the file is opened again, so this device does not
        // hold two at once.
        connection_.reset();
        auto opened = store::openOrganizerDatabase(dir());
        if (!opened.connection)
            throw std::runtime_error(opened.problem);
        connection_ = opened.connection;
    }
    // Used before the file is copied, replaced or read as raw bytes. values() and edit() still
    // work afterwards because they open the file by its path, but connection() must not be called
    // until reopen().
    void close() { connection_.reset(); }

    // The values of one field of a module's records that hold any text, sorted.
    std::vector<std::string> values(Table table, const std::string& field) const {
        // Reads the file by path instead of through connection_, so it sees what was really
        // stored. Duplicates stay in the result, which is how a contact kept twice shows up, and
        // sorting makes row order irrelevant to the comparisons.
        std::vector<std::string> found;
        for (const store::Record& record : store::readTable(file(), table)) {
            const std::string& value = record.at(field);
            // Blank values are dropped, so the result can be shorter than the table. Three
            // contacts of which one has no address give two cities.
            if (!value.empty())
                found.push_back(value);
        }
        std::sort(found.begin(), found.end());
        return found;
    }
    // Runs SQL on the file as another program (or the organizer's window) would.
    void edit(const std::string& sql) const {
        // A second connection that lives for this call alone. Without the create flag a wrong path
        // throws instead of quietly making an empty database. The SQL may hold several statements
        // separated by semicolons.
        SQLite::Database db(file().string(), SQLite::OPEN_READWRITE);
        db.exec(sql);
    }

private:
    // Declared before connection_ because members are destroyed in reverse order: the connection
    // closes first, and then the folder with the file in it is removed.
    QTemporaryDir folder_;
    std::shared_ptr<store::Connection> connection_;
};

// One server serves a whole suite and each test gets an account of its own, so tests cannot see
// each other's collections. The parameterized suites below derive from this fixture and inherit
// the same setup.
class SyncEngineTest : public ::testing::Test {
protected:
    // Googletest calls this once for each suite, derived ones included, so the shared pointer is
    // filled again for each of them. The teardown frees the server and clears the pointer before
    // the next suite starts.
    static void SetUpTestSuite() { server = new RadicaleServer(); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override { user = server->addUser(kPassword); }

    // Returns the report unchecked, for tests that expect a stop or look at the counts. No
    // collection is named in the request, so the engine settles for itself where each module goes.
    davsync::SyncReport sync(Device& device, bool allowMassDelete = false) {
        davsync::SyncRequest request;
        request.serverUrl = server->url("/");
        request.userName = user;
        request.password = kPassword;
        request.allowMassDelete = allowMassDelete;
        return davsync::synchronize(device.connection(), request);
    }
    // For the syncs that are only a step on the way. A failed ASSERT leaves this helper but not
    // the calling test, which carries on and may report follow-on failures.
    void syncOk(Device& device) {
        const davsync::SyncReport report = sync(device);
        ASSERT_TRUE(report.finished()) << davsync::reportText(report);
    }
    // Signs in with the test's own account, so it sees the same collections as the devices. The
    // paths handed to it begin with a slash, hence the base address without one.
    OtherClient phone() const { return OtherClient(server->url(""), user, kPassword); }
    // Where the engine keeps contacts when the request names no collection. The tests that write
    // cards from outside depend on this path agreeing with the engine's.
    std::string contactsPath() const { return "/" + user + "/kestrova-contacts/"; }

    static RadicaleServer* server;
    std::string user;
};

RadicaleServer* SyncEngineTest::server = nullptr;

// The reference points into the report, so the report must outlive it: keep it in a variable and
// do not pass a temporary. A module without a summary throws, so a test cannot go on to compare
// the wrong one.
const davsync::ModuleSummary& module(const davsync::SyncReport& report, Table table) {
    for (const davsync::ModuleSummary& summary : report.modules)
        if (summary.table == table)
            return summary;
    throw std::runtime_error("no summary for the module");
}

// The first device uploads and the empty second one downloads. The first device's repeat sync
// comes after that download, so it would also notice if the second had written anything back.
TEST_F(SyncEngineTest, AFirstSyncBringsEveryModuleToTheOtherDeviceAndASecondChangesNothing) {
    Device first({.phone = contacts({"Ann", "Bob"}),
                  .planner = {{{"Date", "1/5/2027"}, {"Time", "9:30 AM"}, {"Event", "Dentist"}}},
                  .journal = {{{"Date", "1/6/2027"}, {"Entry", "Snow all day."}}}});
    Device second({});

    syncOk(first);
    syncOk(second);

    EXPECT_EQ(second.values(Table::Phone, "FName"), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_EQ(second.values(Table::Planner, "Event"), std::vector<std::string>{"Dentist"});
    EXPECT_EQ(second.values(Table::Journal, "Entry"), std::vector<std::string>{"Snow all day."});
    for (Device* device : {&first, &second}) {
        const davsync::SyncReport again = sync(*device);
        ASSERT_TRUE(again.finished()) << davsync::reportText(again);
        // The six counts are added up and compared once for each module; the report text in the
        // message tells which of them moved.
        for (const davsync::ModuleSummary& summary : again.modules)
            EXPECT_EQ(summary.addedHere + summary.changedHere + summary.removedHere + summary.addedThere +
                          summary.changedThere + summary.removedThere,
                      0)
                << davsync::reportText(again);
    }
    EXPECT_EQ(first.values(Table::Phone, "FName"), (std::vector<std::string>{"Ann", "Bob"}));
}

// A change made on one device reaches the other through the server.
struct OneSideChange {
    const char* name;
    // It goes through Device::edit, past the organizer's own code, so the engine has to discover
    // the change by itself.
    const char* sql;                   // run on the first device after both agreed
    // Listed in sorted order, because values() returns them sorted.
    std::vector<std::string> expected; // FName of the second device afterwards
};

class OneSideChangeTest : public SyncEngineTest, public ::testing::WithParamInterface<OneSideChange> {};

// Both devices must agree before the edit. Otherwise a deleted Bob would simply be a contact the
// second device never had, and the removal would prove nothing.
TEST_P(OneSideChangeTest, ReachesTheOtherDevice) {
    Device first({.phone = contacts({"Ann", "Bob", "Cy", "Di"})});
    Device second({});
    syncOk(first);
    syncOk(second);

    first.edit(GetParam().sql);
    // The order matters: the first device has to put its change on the server before the second
    // one asks.
    syncOk(first);
    syncOk(second);

    EXPECT_EQ(second.values(Table::Phone, "FName"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, OneSideChangeTest,
    ::testing::Values(
        OneSideChange{"Added", "INSERT INTO Phone (FName) VALUES ('Eve')", {"Ann", "Bob", "Cy", "Di", "Eve"}},
        OneSideChange{
            "Changed", "UPDATE Phone SET FName = 'Anne' WHERE FName = 'Ann'", {"Anne", "Bob", "Cy", "Di"}},
        OneSideChange{"Removed", "DELETE FROM Phone WHERE FName = 'Bob'", {"Ann", "Cy", "Di"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SyncEngineTest, AContactAddedChangedAndRemovedByAPhoneArrivesHere) {
    Device device({.phone = contacts({"Ann", "Bob", "Cy"})});
    syncOk(device);
    const OtherClient other = phone();
    // Integer division keeps the class of the status, so 201 for a new card and 204 for a replaced
    // one both give 2, while 412 gives 4 and fails.
    ASSERT_EQ(other.put(contactsPath() + "from-phone.vcf",
                        "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:from-phone\r\nFN:Zoe Phone\r\nN:Phone;Zoe;;;\r\n"
                        "TEL;TYPE=CELL:555-0101\r\nEND:VCARD\r\n")
                      .status /
                  100,
              2);
    syncOk(device);
    EXPECT_EQ(device.values(Table::Phone, "FName"), (std::vector<std::string>{"Ann", "Bob", "Cy", "Zoe"}));

    // The same address and UID with a new name. It must arrive as a change to the existing
    // contact: Zoey replaces Zoe, and a list holding both would mean it was taken for a new card.
    ASSERT_EQ(other.put(contactsPath() + "from-phone.vcf",
                        "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:from-phone\r\nFN:Zoey Phone\r\nN:Phone;Zoey;;;\r\n"
                        "END:VCARD\r\n")
                      .status /
                  100,
              2);
    syncOk(device);
    EXPECT_EQ(device.values(Table::Phone, "FName"), (std::vector<std::string>{"Ann", "Bob", "Cy", "Zoey"}));

    // One contact of four disappears, which has to go through without the stop that guards against
    // mass removal.
    ASSERT_EQ(other.remove(contactsPath() + "from-phone.vcf").status / 100, 2);
    syncOk(device);
    EXPECT_EQ(device.values(Table::Phone, "FName"), (std::vector<std::string>{"Ann", "Bob", "Cy"}));
}

// Ann is edited on both devices after they agreed. The first device uploads without trouble; the
// second finds the server's version changed as well as its own and keeps both. The last sync of
// the first device then brings it the second entry.
TEST_F(SyncEngineTest, AnEntryChangedOnBothSidesIsKeptTwiceOnBothDevices) {
    Device first({.phone = contacts({"Ann", "Bob"})});
    Device second({});
    syncOk(first);
    syncOk(second);

    first.edit("UPDATE Phone SET HCity = 'First City' WHERE FName = 'Ann'");
    second.edit("UPDATE Phone SET HCity = 'Second City' WHERE FName = 'Ann'");
    syncOk(first);
    // The second device is the one that meets the conflict, so its report is the one kept for the
    // check below.
    const davsync::SyncReport report = sync(second);
    ASSERT_TRUE(report.finished()) << davsync::reportText(report);
    syncOk(first);

    ASSERT_EQ(module(report, Table::Phone).conflicts.size(), 1u);
    for (Device* device : {&first, &second}) {
        // Two versions of Ann and the untouched Bob: three contacts where there were two, the same
        // on both devices.
        EXPECT_EQ(device->values(Table::Phone, "HCity"),
                  (std::vector<std::string>{"First City", "Second City", "Townsville"}));
        const auto notes = device->values(Table::Phone, "BNotes");
        EXPECT_TRUE(std::any_of(notes.begin(), notes.end(), [](const std::string& text) {
            return text.find("Conflict copy") != std::string::npos;
        }));
    }
    // The conflict copy is a copy of the server's version: the first device's city.
    const auto copies = store::readTable(second.file(), Table::Phone);
    const auto copy = std::find_if(copies.begin(), copies.end(), [](const store::Record& record) {
        return record.at("BNotes").find("Conflict copy") != std::string::npos;
    });
    // Stops the test if no copy was found, because the next line dereferences the iterator.
    ASSERT_NE(copy, copies.end());
    EXPECT_EQ(copy->at("HCity"), "First City");
}

// Removed on one side, changed on the other: the change wins on both.
struct RemoveAgainstChange {
    const char* name;
    // Decides whether the device that first held the contacts or the one that received them does
    // the removing; the other makes the change. Each test therefore covers both directions.
    bool removedOnFirst;
};

class RemoveAgainstChangeTest : public SyncEngineTest,
                                public ::testing::WithParamInterface<RemoveAgainstChange> {};

// The change is on the server before the remover syncs. The remover, which deleted Bob without
// knowing of the change, must take him back instead of deleting him on the server.
TEST_P(RemoveAgainstChangeTest, TheChangeWins) {
    Device first({.phone = contacts({"Ann", "Bob", "Cy"})});
    Device second({});
    syncOk(first);
    syncOk(second);
    Device& remover = GetParam().removedOnFirst ? first : second;
    Device& changer = GetParam().removedOnFirst ? second : first;

    changer.edit("UPDATE Phone SET HCity = 'Changed' WHERE FName = 'Bob'");
    syncOk(changer);
    remover.edit("DELETE FROM Phone WHERE FName = 'Bob'");
    const davsync::SyncReport report = sync(remover);
    ASSERT_TRUE(report.finished()) << davsync::reportText(report);
    // The changer syncs once more to show that the removal did not get through to it after all.
    syncOk(changer);

    EXPECT_EQ(module(report, Table::Phone).cameBack.size(), 1u) << davsync::reportText(report);
    for (Device* device : {&first, &second})
        EXPECT_EQ(device->values(Table::Phone, "HCity"),
                  (std::vector<std::string>{"Changed", "Townsville", "Townsville"}));
}

// Here the server no longer has Bob when the changer syncs. The changer must put him back there
// instead of dropping its edited record, and cameBack is counted in the changer's report.
TEST_P(RemoveAgainstChangeTest, TheChangeWinsTheOtherWayRound) {
    Device first({.phone = contacts({"Ann", "Bob", "Cy"})});
    Device second({});
    syncOk(first);
    syncOk(second);
    Device& remover = GetParam().removedOnFirst ? first : second;
    Device& changer = GetParam().removedOnFirst ? second : first;

    // The removal reaches the server first; the change is made here before this device hears of it.
    remover.edit("DELETE FROM Phone WHERE FName = 'Bob'");
    syncOk(remover);
    changer.edit("UPDATE Phone SET HCity = 'Changed' WHERE FName = 'Bob'");
    const davsync::SyncReport report = sync(changer);
    ASSERT_TRUE(report.finished()) << davsync::reportText(report);
    // The remover had already deleted Bob and had that accepted by the server, so this sync has to
    // bring him in again with the new city.
    syncOk(remover);

    EXPECT_EQ(module(report, Table::Phone).cameBack.size(), 1u) << davsync::reportText(report);
    for (Device* device : {&first, &second})
        EXPECT_EQ(device->values(Table::Phone, "HCity"),
                  (std::vector<std::string>{"Changed", "Townsville", "Townsville"}));
}

INSTANTIATE_TEST_SUITE_P(Sides, RemoveAgainstChangeTest,
                         ::testing::Values(RemoveAgainstChange{"RemovedOnFirst", true},
                                           RemoveAgainstChange{"RemovedOnSecond", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The card carries a photo, categories, four telephone numbers and a private property. A card
// rebuilt from the organizer's fields alone would lose some of these, so the upload has to keep
// what the server's card already holds.
TEST_F(SyncEngineTest, WhatTheOrganizerCannotShowStaysOnTheServerThroughAnEditHere) {
    Device device({.phone = contacts({"Ann", "Bob"})});
    syncOk(device);
    const OtherClient other = phone();
    const std::string photo = "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAMCAgI=";
    ASSERT_EQ(
        other.put(
                 contactsPath() + "rich.vcf",
                 "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:rich-card\r\nFN:Rae Rich\r\nN:Rich;Rae;;;\r\n" + photo +
                     "\r\nCATEGORIES:Family,Climbing\r\nTEL;TYPE=CELL:555-0101\r\nTEL;TYPE=HOME:555-0102\r\n"
                     "TEL;TYPE=WORK:555-0103\r\nTEL;TYPE=FAX:555-0104\r\nX-PHONE-RING:bells\r\nEND:VCARD\r\n")
                .status /
            100,
        2);
    syncOk(device);

    device.edit("UPDATE Phone SET HCity = 'Edited Here' WHERE FName = 'Rae'");
    const davsync::SyncReport report = sync(device);
    ASSERT_TRUE(report.finished()) << davsync::reportText(report);
    // Shows that the edit really went up. Without an upload the checks for the kept properties
    // would pass on an untouched card.
    EXPECT_EQ(module(report, Table::Phone).changedThere, 1);

    // Read straight from the server, past the engine. The checks look for pieces of text, so the
    // order of the properties does not matter.
    const std::string card = other.get(contactsPath() + "rich.vcf").body;
    EXPECT_NE(card.find("Edited Here"), std::string::npos) << card;
    EXPECT_NE(card.find("/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAMCAgI="), std::string::npos) << card;
    EXPECT_NE(card.find("Family,Climbing"), std::string::npos) << card;
    EXPECT_NE(card.find("555-0104"), std::string::npos) << card;
    EXPECT_NE(card.find("X-PHONE-RING:bells"), std::string::npos) << card;
    EXPECT_NE(card.find("UID:rich-card"), std::string::npos) << card;
}

TEST_F(SyncEngineTest, ASyncThatWouldRemoveMostOfABookStopsUnlessAllowed) {
    Device device({.phone = contacts({"Ann", "Bob", "Cy", "Di", "Eve", "Flo"})});
    syncOk(device);
    const OtherClient other = phone();
    std::vector<std::string> hrefs;
    {
        // Four of six removed on the server, as an emptied account would.
        SQLite::Database db(device.file().string(), SQLite::OPEN_READONLY);
        // The addresses come from the device's own sync state, since the engine named these cards
        // and the test does not know the names. The surrounding block closes this connection
        // before the next sync writes to the file.
        SQLite::Statement query(db, "SELECT Href FROM SyncItem WHERE TableName = 'Phone' LIMIT 4");
        while (query.executeStep())
            hrefs.push_back(query.getColumn(0).getString());
    }
    ASSERT_EQ(hrefs.size(), 4u);
    for (const std::string& href : hrefs)
        ASSERT_EQ(other.remove(href).status / 100, 2);

    // The stop must come before any deletion: four removals are announced and all six contacts are
    // still in the file.
    const davsync::SyncReport stopped = sync(device);
    EXPECT_FALSE(stopped.finished());
    EXPECT_TRUE(module(stopped, Table::Phone).stoppedForMassDelete);
    EXPECT_EQ(module(stopped, Table::Phone).wouldRemoveHere, 4);
    EXPECT_EQ(device.values(Table::Phone, "FName").size(), 6u);

    // The same removals must be found again, so the stopped sync may not have recorded them as
    // dealt with. Six less four leaves two.
    const davsync::SyncReport allowed = sync(device, true);
    ASSERT_TRUE(allowed.finished()) << davsync::reportText(allowed);
    EXPECT_EQ(device.values(Table::Phone, "FName").size(), 2u);
}

// The restored file has the contacts and the sync state from before Dan was added, while the
// server has Dan. He has to come back as a contact new to this file and must not be taken for one
// deleted here.
TEST_F(SyncEngineTest, AnOlderBackupRestoredThenSyncedDuplicatesNothingAndRemovesNothingItHolds) {
    Device device({.phone = contacts({"Ann", "Bob", "Cy"})});
    syncOk(device);
    const std::filesystem::path backup = device.dir() / "backup.mdb";
    // The connection is closed around both copies, so the file is not copied or replaced while the
    // organizer has it open.
    device.close();
    std::filesystem::copy_file(device.file(), backup);
    device.reopen();
    device.edit("INSERT INTO Phone (FName) VALUES ('Dan')");
    syncOk(device);

    device.close();
    // Without overwrite_existing the copy would fail, because the current database is still in
    // place.
    std::filesystem::copy_file(backup, device.file(), std::filesystem::copy_options::overwrite_existing);
    device.reopen();
    syncOk(device);

    EXPECT_EQ(device.values(Table::Phone, "FName"), (std::vector<std::string>{"Ann", "Bob", "Cy", "Dan"}));
    // An empty device receives what the server holds, so it shows that the restore neither doubled
    // nor removed anything there.
    Device other({});
    syncOk(other);
    EXPECT_EQ(other.values(Table::Phone, "FName"), (std::vector<std::string>{"Ann", "Bob", "Cy", "Dan"}));
}

TEST_F(SyncEngineTest, AFileThatLostItsSyncStateAndIdentitiesIsMatchedByContent) {
    Device device({.phone = contacts({"Ann", "Bob", "Cy"})});
    syncOk(device);
    device.close();
    // Runs while the device is closed, and all three tables go in one call. With them go the links
    // between records and server cards; an engine that could not match by content would end up
    // with six contacts in place of three.
    device.edit("DROP TABLE SyncItem; DROP TABLE SyncCollection; DROP TABLE RecordIdentity;");
    device.reopen();
    syncOk(device);

    EXPECT_EQ(device.values(Table::Phone, "FName"), (std::vector<std::string>{"Ann", "Bob", "Cy"}));
    Device other({});
    syncOk(other);
    EXPECT_EQ(other.values(Table::Phone, "FName"), (std::vector<std::string>{"Ann", "Bob", "Cy"}));
}

TEST_F(SyncEngineTest, AWrongPasswordIsNamedAndNothingChanges) {
    Device device({.phone = contacts({"Ann"})});
    // Built by hand because sync() fills in the right password.
    davsync::SyncRequest request;
    request.serverUrl = server->url("/");
    request.userName = user;
    request.password = "not-the-password";
    const davsync::SyncReport report = davsync::synchronize(device.connection(), request);

    EXPECT_FALSE(report.finished());
    EXPECT_NE(report.problem.find("password"), std::string::npos) << report.problem;
    // The problem text may speak of the password but must not repeat what was typed.
    EXPECT_EQ(report.problem.find("not-the-password"), std::string::npos);
    // The account is remembered once a sync has worked, so a failed sign-in must leave none
    // behind.
    EXPECT_FALSE(store::readSyncAccount(device.connection()).has_value());
}

TEST_F(SyncEngineTest, AStoppedServerIsNamedAndTheNextSyncFinishesTheJob) {
    Device device({.phone = contacts({"Ann", "Bob"})});
    davsync::SyncRequest request;
    // Kept in a variable so that it lasts through the sync attempt below.
    const testing_support::ClosedPort nothingThere;
    request.serverUrl = nothingThere.url();
    request.userName = user;
    request.password = kPassword;
    const davsync::SyncReport report = davsync::synchronize(device.connection(), request);
    EXPECT_FALSE(report.finished());
    EXPECT_FALSE(report.problem.empty());

    // Goes to the suite's real server with the same file, so the failed attempt must not have left
    // anything that keeps a first sync from working.
    syncOk(device);
    Device other({});
    syncOk(other);
    EXPECT_EQ(other.values(Table::Phone, "FName"), (std::vector<std::string>{"Ann", "Bob"}));
}

TEST_F(SyncEngineTest, ThePasswordIsNeverInTheFile) {
    Device device({.phone = contacts({"Ann"})});
    syncOk(device);
    device.close();
    const std::string bytes = testing_support::fileBytes(device.file());
    EXPECT_EQ(bytes.find(kPassword), std::string::npos);
    // This also proves the search itself: it finds text that is known to be stored, so the missing
    // password above is not just the result of reading too little.
    EXPECT_NE(bytes.find(user), std::string::npos); // the account is remembered, its password is not
}

TEST_F(SyncEngineTest, ANamedCollectionIsTheOneUsedAndOneThatIsNotThereIsNamedInTheProblem) {
    Device device({.phone = contacts({"Ann"})});
    davsync::DavClient client({server->url("/"), user, kPassword, {}});
    const std::string home = "/" + user + "/";
    // Made outside the engine and under a different name from the default, so the contact can only
    // get there if the request's choice is honoured.
    client.createAddressBook(home, "family", "Family");

    davsync::SyncRequest request;
    request.serverUrl = server->url("/");
    request.userName = user;
    request.password = kPassword;
    request.collections[Table::Phone] = home + "family/";
    const davsync::SyncReport report = davsync::synchronize(device.connection(), request);
    ASSERT_TRUE(report.finished()) << davsync::reportText(report);
    EXPECT_EQ(module(report, Table::Phone).collection, home + "family/");
    EXPECT_EQ(module(report, Table::Phone).addedThere, 1);

    // The same request with another path. A named collection that does not exist must be reported,
    // not created or replaced by the default one.
    request.collections[Table::Phone] = home + "no-such-book/";
    const davsync::SyncReport missing = davsync::synchronize(device.connection(), request);
    EXPECT_FALSE(missing.finished());
    EXPECT_NE(missing.problem.find("no-such-book"), std::string::npos) << missing.problem;
}

TEST_F(SyncEngineTest, ACardImportedFromAFileBeforeTheFirstSyncIsLinkedToTheServersNotKeptTwice) {
    // The address book is made in advance at the path the engine uses by default, so the card is
    // already there when the device syncs for the first time.
    davsync::DavClient client({server->url("/"), user, kPassword, {}});
    client.createAddressBook("/" + user + "/", "kestrova-contacts", "Kestrova");
    const std::string card =
        "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:imported-card\r\nFN:Ida Import\r\nN:Import;Ida;;;\r\n"
        "ROLE:Chief Mapping Officer\r\nNOTE:" +
        std::string(2000, 'n') + "\r\nEND:VCARD\r\n";
    ASSERT_EQ(phone().put(contactsPath() + "imported-card.vcf", card).status / 100, 2);
    // The same card, imported here from a file before the first sync: cut to the fields, the role in the
    // notes.
    Device device({});
    formats::ImportSummary summary;
    const formats::EntriesRead imported =
        formats::readEntries(card, formats::captionsOf(store::readSettings(device.connection())), summary);
    ASSERT_TRUE(store::appendRecords(device.connection(), imported.batches).succeeded());

    const davsync::SyncReport report = sync(device);
    ASSERT_TRUE(report.finished()) << davsync::reportText(report);
    EXPECT_TRUE(module(report, Table::Phone).conflicts.empty()) << davsync::reportText(report);
    // One Ida means the record was linked to the card; kept twice, the name would be listed twice.
    EXPECT_EQ(device.values(Table::Phone, "FName"), std::vector<std::string>{"Ida"});
    const auto notes = device.values(Table::Phone, "BNotes");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].find("Chief Mapping Officer"), std::string::npos)
        << "the role stays on the server's card";
    EXPECT_NE(phone().get(contactsPath() + "imported-card.vcf").body.find("ROLE:Chief Mapping Officer"),
              std::string::npos);
}

// What the server offers for finding out whether a collection changed.
struct ServerKind {
    const char* name;
    // When false, OfferedCollection answers with an empty tag.
    bool ctag;      // answers getctag
    // When false, the flag is taken off the description before the collection is opened.
    bool syncToken; // offers sync-collection
};

// The real collection, as a server offering less would answer it; counts the listings asked for.
class OfferedCollection : public davsync::RemoteCollection {
public:
    OfferedCollection(std::unique_ptr<davsync::RemoteCollection> real, bool ctag)
        : real_(std::move(real)), ctag_(ctag) {}
    std::string path() const override { return real_->path(); }
    // The read is counted even when the answer is empty, so tagReads tells whether the engine
    // asked, not whether it got a tag.
    std::string changeTag() override {
        ++tagReads;
        return ctag_ ? real_->changeTag() : std::string();
    }
    // Counts each listing, complete or incremental, since both are requests an unchanged
    // collection could spare.
    davsync::RemoteListing changesSince(const std::string& syncToken) override {
        ++listings;
        return real_->changesSince(syncToken);
    }
    std::vector<davsync::FetchedItem> fetch(const std::vector<std::string>& hrefs,
                                            std::vector<std::string>& skipped) override {
        return real_->fetch(hrefs, skipped);
    }
    davsync::PutOutcome put(const std::string& href, const std::string& text,
                            const std::string& ifMatchEtag) override {
        return real_->put(href, text, ifMatchEtag);
    }
    bool remove(const std::string& href, const std::string& ifMatchEtag) override {
        return real_->remove(href, ifMatchEtag);
    }
    int listings = 0;
    int tagReads = 0;

private:
    std::unique_ptr<davsync::RemoteCollection> real_;
    bool ctag_;
};

class ChangeDetectionTest : public SyncEngineTest, public ::testing::WithParamInterface<ServerKind> {
protected:
    // One sync of the Phone/Address Book; the number of listings it asked for.
    int syncContacts(Device& device) {
        lastTagReads = 0;
        davsync::DavClient client({server->url("/"), user, kPassword, {}});
        davsync::CollectionInfo info = client.describe(contactsPath());
        // The flag can be withdrawn but not granted: a server that lacks the feature stays without
        // it.
        info.syncCollection = info.syncCollection && GetParam().syncToken;
        OfferedCollection remote(client.open(info), GetParam().ctag);
        const formats::Captions captions = formats::captionsOf(store::readSettings(device.connection()));
        const davsync::ModuleSummary summary =
            davsync::syncModule(device.connection(), Table::Phone, remote, captions, {});
        // EXPECT and not ASSERT, because an ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(summary.finished()) << summary.problem;
        lastTagReads = remote.tagReads;
        return remote.listings;
    }
    int lastTagReads = 0;
};

TEST_P(ChangeDetectionTest, AnUnchangedCollectionIsListedOnlyWhileItsCtagIsUnknownAndEveryChangeIsFound) {
    // Skipping the listing needs both features. With just one of them, each sync lists.
    const bool spared = GetParam().ctag && GetParam().syncToken;
    davsync::DavClient({server->url("/"), user, kPassword, {}})
        .createAddressBook("/" + user + "/", "kestrova-contacts", "Kestrova");
    Device device({.phone = contacts({"Ann", "Bob"})});
    syncContacts(device);
    EXPECT_EQ(syncContacts(device), 1) << "the sync after one that wrote lists";
    EXPECT_EQ(lastTagReads, 0) << "its listing names those writes, so the collection cannot be quiet";
    EXPECT_EQ(syncContacts(device), 1) << "a quiet sync lists and keeps the ctag";
    EXPECT_EQ(syncContacts(device), spared ? 0 : 1);
    // The tag is stored exactly when it can be used. A server that answers getctag but offers no
    // sync token gets none stored.
    EXPECT_EQ(!store::readSyncCollection(device.connection(), Table::Phone)->quietTag.empty(), spared);

    // Another client's change moves the ctag.
    ASSERT_EQ(phone().put(contactsPath() + "from-phone.vcf",
                          "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:from-phone\r\nFN:Zoe Phone\r\n"
                          "N:Phone;Zoe;;;\r\nEND:VCARD\r\n")
                      .status /
                  100,
              2);
    // The stored tag no longer matches, so even the sparing case has to list, and that listing
    // brings Zoe.
    EXPECT_EQ(syncContacts(device), 1);
    EXPECT_EQ(device.values(Table::Phone, "FName"), (std::vector<std::string>{"Ann", "Bob", "Zoe"}));

    // A change here goes up over a spared listing, and the next sync lists to see its own write.
    syncContacts(device);
    EXPECT_EQ(syncContacts(device), spared ? 0 : 1);
    device.edit("UPDATE Phone SET HCity = 'Edited Here' WHERE FName = 'Ann'");
    EXPECT_EQ(syncContacts(device), spared ? 0 : 1);
    // After its own upload the engine must list again and not ask for the tag, even though nobody
    // else changed anything.
    EXPECT_EQ(syncContacts(device), 1);
    EXPECT_EQ(lastTagReads, 0);
    Device other({});
    syncOk(other);
    // Three contacts but two cities, because Zoe's card has no address.
    EXPECT_EQ(other.values(Table::Phone, "HCity"), (std::vector<std::string>{"Edited Here", "Townsville"}));
    EXPECT_EQ(other.values(Table::Phone, "FName"), (std::vector<std::string>{"Ann", "Bob", "Zoe"}));
}

// The first case is the one that can spare listings; the other two each take away one of the
// features it needs.
INSTANTIATE_TEST_SUITE_P(Servers, ChangeDetectionTest,
                         ::testing::Values(ServerKind{"CtagAndSyncToken", true, true},
                                           ServerKind{"NoCtag", false, true},
                                           ServerKind{"NoSyncToken", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SyncAnotherAccount, WhatWasAgreedWithOneServerIsNotTakenForAnothersWithTheSamePaths) {
    RadicaleServer first, second;
    const std::string owner = first.addUser(kPassword);
    // A precondition of the test: with different names the paths would differ too, and mixing up
    // the servers could not happen.
    ASSERT_EQ(second.addUser(kPassword), owner); // the same user name, so the same collection paths
    Device device({.phone = contacts({"Ann", "Bob", "Cy"})});
    davsync::SyncRequest request;
    request.userName = owner;
    request.password = kPassword;
    request.serverUrl = first.url("/");
    ASSERT_TRUE(davsync::synchronize(device.connection(), request).finished());

    request.serverUrl = second.url("/");
    const davsync::SyncReport moved = davsync::synchronize(device.connection(), request);
    ASSERT_TRUE(moved.finished()) << davsync::reportText(moved);
    // The second server starts empty. If the agreement with the first were carried over, the three
    // contacts would look deleted there and be due for removal here; instead all three must be
    // uploaded.
    EXPECT_EQ(module(moved, Table::Phone).removedHere, 0);
    EXPECT_EQ(module(moved, Table::Phone).addedThere, 3);
    EXPECT_EQ(device.values(Table::Phone, "FName"), (std::vector<std::string>{"Ann", "Bob", "Cy"}));
}

// The server goes down while uploads are on their way, in a first sync (whose next listing is complete) or
// in a later one (whose next listing names only what changed since the last).
class SyncServerDown : public ::testing::TestWithParam<bool> {};

TEST_P(SyncServerDown, AServerThatGoesDownMidSyncLeavesBothSidesConsistentAndTheNextSyncFinishes) {
    const bool syncedBefore = GetParam();
    // A server of its own, because the test stops it and a shared one would go down for other
    // tests too.
    RadicaleServer ownServer;
    const std::string owner = ownServer.addUser(kPassword);
    // Without an earlier sync this contact is simply one more upload. With one, it is what both
    // sides already agree on.
    std::vector<std::string> names = {"Agreed"};
    Device device({.phone = contacts(names)});
    davsync::SyncRequest request;
    request.serverUrl = ownServer.url("/");
    request.userName = owner;
    request.password = kPassword;
    if (syncedBefore) {
        ASSERT_TRUE(davsync::synchronize(device.connection(), request).finished());
    }
    // Enough uploads that the server can be stopped while some are still to come. With the first
    // contact there are 151 names.
    for (int i = 0; i < 150; ++i) {
        names.push_back("Name" + std::to_string(i));
        device.edit("INSERT INTO Phone (FName) VALUES ('" + names.back() + "')");
    }

    davsync::SyncReport report;
    // The thread writes report and uses the device's connection, so this thread keeps to a
    // connection of its own and does not read report until after the join.
    std::thread syncing([&] { report = davsync::synchronize(device.connection(), request); });
    // Once the first uploads are noted as on their way, the server goes down under them.
    for (int i = 0; i < 600; ++i) {
        // Opened anew on each round and closed at its end. The wait gives up after 600 rounds with
        // 20 ms of sleep each, at least 12 seconds.
        SQLite::Database db(device.file().string(), SQLite::OPEN_READONLY);
        // The sync is writing to the same file, so a locked database is waited for up to a second
        // instead of throwing at once.
        db.setBusyTimeout(1000);
        // In a first sync the table may not exist yet, and counting in a missing table would
        // throw.
        if (db.tableExists("SyncItem") &&
            db.execAndGet("SELECT count(*) FROM SyncItem WHERE Sending <> ''").getInt() > 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ownServer.stop();
    syncing.join();
    EXPECT_FALSE(report.finished());
    EXPECT_FALSE(davsync::reportText(report).empty());

    // The request is used again unchanged, so the restarted server must answer at the same address
    // and still know the account and its cards.
    ownServer.start();
    // Some uploads may have reached the server without their answer reaching the device. This sync
    // has to recognise those as its own; sending them again as new cards would double them.
    const davsync::SyncReport again = davsync::synchronize(device.connection(), request);
    ASSERT_TRUE(again.finished()) << davsync::reportText(again);
    Device other({});
    const davsync::SyncReport copied = davsync::synchronize(other.connection(), request);
    ASSERT_TRUE(copied.finished()) << davsync::reportText(copied);
    // Sorted as text to match values(), so "Name10" comes before "Name2". The comparison is exact:
    // a lost contact or a doubled one fails it on either device.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(device.values(Table::Phone, "FName"), names);
    EXPECT_EQ(other.values(Table::Phone, "FName"), names);
}

INSTANTIATE_TEST_SUITE_P(When, SyncServerDown, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "InALaterSync" : "InTheFirstSync"; });

} // namespace
