// A record's lasting identity: kept in the file's own table, written with the record and gone with it.
#include "store/RecordIdentity.h"

#include "OpenedOrganizer.h"
#include "store/Append.h"
#include "store/RecordSource.h"
#include "support/Identities.h"
#include "support/TempOrganizer.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>
#include <map>

using store::RecordSource;
using store::Table;
using testing_support::records;

namespace {

// Reads through a read-only connection of its own, so it sees what has reached the file and not
// what the test's connection may believe. The order by rowid lets a test take element i as the
// i-th record of the table.
std::vector<std::int64_t> rowidsInFile(const std::filesystem::path& file, Table table) {
    SQLite::Database db(file.string(), SQLite::OPEN_READONLY);
    SQLite::Statement query(db,
                            "SELECT rowid FROM " + std::string(store::tableName(table)) + " ORDER BY rowid");
    std::vector<std::int64_t> rowids;
    while (query.executeStep())
        rowids.push_back(query.getColumn(0).getInt64());
    return rowids;
}

class RecordIdentityTest : public store_test::OpenedOrganizer {
protected:
    std::filesystem::path file() const { return organizer->databasePath(); }
};

TEST_F(RecordIdentityTest, AFileWithoutTheTableHasNoIdentitiesAndGetsNoTableFromAnAppendWithoutUids) {
    open({.phone = records("FName", {"Ann"})});
    // Asking a file that has no identity table gives an empty map, not an error.
    EXPECT_TRUE(store::readIdentities(*connection, Table::Phone).empty());

    // The last member is the list of uids, one for each row; left empty, the rows bring none.
    const store::AppendOutcome added =
        store::appendRecords(*connection, {{Table::Phone, {"FName"}, {{"Bob"}}, {}}});

    ASSERT_TRUE(added.succeeded()) << added.problem;
    SQLite::Database db(file().string(), SQLite::OPEN_READONLY);
    EXPECT_FALSE(db.tableExists("RecordIdentity"));
}

TEST_F(RecordIdentityTest, KeptIdentitiesAreReadBackAndTheFileStillOpens) {
    open({.journal = records("Entry", {"a", "b"})});
    const std::vector<std::int64_t> rowids = rowidsInFile(file(), Table::Journal);

    // The answer is the text of the problem, so an empty one means that both identities were kept.
    ASSERT_EQ(
        store::keepIdentities(*connection, Table::Journal, {{rowids[0], "uid-a"}, {rowids[1], "uid-b"}}), "");

    const auto read = store::readIdentities(*connection, Table::Journal);
    EXPECT_EQ(read.at(rowids[0]), "uid-a");
    EXPECT_EQ(read.at(rowids[1]), "uid-b");
    // Identities belong to one table: a Phone record with the same rowid as a journal record must
    // not inherit its uid.
    EXPECT_TRUE(store::readIdentities(*connection, Table::Phone).empty());
    // The additional table must not make the file check turn the organizer away.
    EXPECT_EQ(store::checkOrganizerFile(file()), "");
    // The test lets go of its own handle first, then opens the file anew from its folder.
    connection.reset();
    EXPECT_EQ(store::openOrganizerDatabase(organizer->dir()).problem, "");
}

TEST_F(RecordIdentityTest, AppendKeepsTheUidsTheRecordsBringButNoneAModuleHoldsAlready) {
    open({});
    // Uids go with rows by index: Ann and Cy bring one, and the empty text in Bob's place means he
    // has none.
    const store::AppendOutcome first = store::appendRecords(
        *connection,
        {{Table::Phone, {"FName"}, {{"Ann"}, {"Bob"}, {"Cy"}}, {"urn:uuid:ann", "", "urn:uuid:cy"}}});
    ASSERT_TRUE(first.succeeded()) << first.problem;
    // The same uid comes twice. Phone already holds it for Ann, so "Ann again" is added without an
    // identity; Planner does not hold it yet, so Lunch keeps it.
    const store::AppendOutcome second =
        store::appendRecords(*connection, {{Table::Phone, {"FName"}, {{"Ann again"}}, {"urn:uuid:ann"}},
                                           {Table::Planner, {"Event"}, {{"Lunch"}}, {"urn:uuid:ann"}}});
    ASSERT_TRUE(second.succeeded()) << second.problem;

    const std::vector<std::int64_t> phone = rowidsInFile(file(), Table::Phone);
    const std::vector<std::int64_t> planner = rowidsInFile(file(), Table::Planner);
    // The prepared empty record first, then Ann, Bob, Cy and Ann again.
    ASSERT_EQ(phone.size(), 5u);
    // Index 2 is Bob, who brought no uid, and index 4 is "Ann again", whose uid was taken, so just
    // 1 and 3 remain.
    EXPECT_EQ(testing_support::identitiesOf(file(), Table::Phone),
              (std::map<std::int64_t, std::string>{{phone[1], "urn:uuid:ann"}, {phone[3], "urn:uuid:cy"}}));
    EXPECT_EQ(testing_support::identitiesOf(file(), Table::Planner),
              (std::map<std::int64_t, std::string>{{planner.back(), "urn:uuid:ann"}}));
}

TEST_F(RecordIdentityTest, RemovingARecordRemovesItsIdentityAndNoOther) {
    open({.phone = records("FName", {"Ann", "Bob", "Cy"})});
    const std::vector<std::int64_t> rowids = rowidsInFile(file(), Table::Phone);
    ASSERT_EQ(store::keepIdentities(*connection, Table::Phone,
                                    {{rowids[0], "ann"}, {rowids[1], "bob"}, {rowids[2], "cy"}}),
              "");

    RecordSource data(connection, Table::Phone);
    // Positions count from 0, so 1 is Bob, whose rowid is rowids[1].
    data.setAbsolutePosition(1);
    ASSERT_EQ(data.field("FName"), "Bob");
    ASSERT_TRUE(data.deleteCurrent());

    EXPECT_EQ(testing_support::identitiesOf(file(), Table::Phone),
              (std::map<std::int64_t, std::string>{{rowids[0], "ann"}, {rowids[2], "cy"}}));
}

TEST_F(RecordIdentityTest, ANewRecordNeverTakesOverTheIdentityOfARowRemovedByAnotherProgram) {
    open({.phone = records("FName", {"Ann", "Bob"})});
    // Bob has to be the last row: SQLite gives a new row the highest rowid plus one, so a removed
    // rowid comes back only when it was the highest.
    const std::int64_t bob = rowidsInFile(file(), Table::Phone).back();
    ASSERT_EQ(store::keepIdentities(*connection, Table::Phone, {{bob, "bob"}}), "");
    // Another program, which knows nothing of identities, removes Bob; SQLite hands his rowid out again.
    {
        SQLite::Database other(file().string(), SQLite::OPEN_READWRITE);
        other.exec("DELETE FROM Phone WHERE FName = 'Bob'");
    }

    RecordSource data(connection, Table::Phone);
    data.moveLast();
    ASSERT_TRUE(data.addNew());
    data.setField("FName", "Dee");
    ASSERT_TRUE(data.update());
    // Makes sure the rowid really was handed out again; without that, the next check would prove
    // nothing.
    ASSERT_EQ(rowidsInFile(file(), Table::Phone).back(), bob);
    // The entry "bob" was still stored under this rowid when Dee was added, so adding her has to
    // clear it, or she would go by Bob's uid.
    EXPECT_TRUE(testing_support::identitiesOf(file(), Table::Phone).empty());

    // The same through an import's append.
    ASSERT_EQ(store::keepIdentities(*connection, Table::Phone, {{bob, "dee"}}), "");
    {
        SQLite::Database other(file().string(), SQLite::OPEN_READWRITE);
        other.exec("DELETE FROM Phone WHERE FName = 'Dee'");
    }
    ASSERT_TRUE(store::appendRecords(*connection, {{Table::Phone, {"FName"}, {{"Eve"}}, {}}}).succeeded());
    // Eve now sits on the rowid that "dee" was kept for. An append without uids has to clear the
    // old entry as well.
    ASSERT_EQ(rowidsInFile(file(), Table::Phone).back(), bob);
    EXPECT_TRUE(testing_support::identitiesOf(file(), Table::Phone).empty());
}

} // namespace
