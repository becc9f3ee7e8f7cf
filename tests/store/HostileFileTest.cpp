// Files that must not be trusted: a schema beyond the organizer's four tables, a folder the organizer
// cannot write, and the guard every connection runs with.
#include "store/Create.h"
#include "store/Database.h"
#include "store/SchemaCheck.h"
#include "support/FileBytes.h"
#include "support/HostileSchemas.h"
#include "support/TempOrganizer.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <sqlite3.h>

using testing_support::SchemaChange;
using testing_support::TempOrganizer;
namespace fs = std::filesystem;
using testing_support::fileBytes;

namespace {

// Opens organizer files that were altered or placed where they can't be written, and checks both
// the answer and what is left on disk. The schema suites run once for each SchemaChange: a hostile
// one must be refused with the file and its folder unchanged, a harmless one must open and accept
// a write. Two table-driven tests probe the rules for column types and keywords directly. The rest
// look at the settings of an open connection, at a trigger added behind its back, and at a
// read-only folder.
std::set<std::string> entriesOf(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The tests count on these contents: Ann is the first Phone record, and Journal has exactly one
// entry to lose.
store::NewDatabase someEntries() {
    return {.phone = testing_support::records("FName", {"Ann", "Bob"}),
            .journal = testing_support::records("Entry", {"Dear diary"})};
}

class HostileSchemaTest : public ::testing::TestWithParam<SchemaChange> {};

TEST_P(HostileSchemaTest, IsRefusedAtStartUpByNameAndTheFileStaysByteForByte) {
    TempOrganizer organizer(someEntries());
    testing_support::applySchemaChange(organizer.databasePath(), GetParam());
    const std::string before = fileBytes(organizer.databasePath());
    // Comparing the folder's names as well catches a journal or temporary file left beside a
    // database that itself stayed the same.
    const auto entriesBefore = entriesOf(organizer.dir());

    const auto opened = store::openOrganizerDatabase(organizer.dir());

    EXPECT_EQ(opened.connection, nullptr);
    // The message must name the file by its full path as well as give the reason the change
    // carries with it.
    EXPECT_NE(opened.problem.find(organizer.databasePath().string()), std::string::npos) << opened.problem;
    EXPECT_NE(opened.problem.find(GetParam().problem), std::string::npos) << opened.problem;
    // The check called on its own has to object too; an empty text would mean it found nothing
    // wrong.
    EXPECT_EQ(store::checkOrganizerFile(organizer.databasePath()).empty(), false);
    EXPECT_EQ(fileBytes(organizer.databasePath()), before);
    EXPECT_EQ(entriesOf(organizer.dir()), entriesBefore);
}

// The change's name becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Schemas, HostileSchemaTest, ::testing::ValuesIn(testing_support::hostileSchemas()),
                         [](const auto& info) { return std::string(info.param.name); });

class HarmlessSchemaTest : public ::testing::TestWithParam<SchemaChange> {};

TEST_P(HarmlessSchemaTest, OpensAndTakesAWrite) {
    TempOrganizer organizer(someEntries());
    testing_support::applySchemaChange(organizer.databasePath(), GetParam());

    const auto opened = store::openOrganizerDatabase(organizer.dir());

    ASSERT_NE(opened.connection, nullptr) << opened.problem;
    // The leading zeros show whether the column keeps text. With numeric affinity SQLite would
    // store the number 7, and the text would come back as "7".
    opened.connection->db().exec("UPDATE Journal SET Entry = '007'");
    EXPECT_EQ(store::readTable(organizer.databasePath(), store::Table::Journal).at(0).at("Entry"), "007");
}

INSTANTIATE_TEST_SUITE_P(Schemas, HarmlessSchemaTest, ::testing::ValuesIn(testing_support::harmlessSchemas()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SchemaCheck, TextAffinityFollowsSQLitesRules) {
    // SQLite looks for parts of the type name in a fixed order, with INT first. POINT and CHARINT
    // are therefore integers, even though the latter also contains CHAR. DATE matches no part and
    // becomes numeric, while an empty type counts like BLOB and leaves text alone.
    const struct {
        const char* type;
        bool keeps;
    } cases[] = {{"TEXT", true},     {"varchar(35)", true}, {"CLOB", true},   {"", true},
                 {"BLOB", true},     {"INTEGER", false},    {"int", false},   {"REAL", false},
                 {"NUMERIC", false}, {"DATE", false},       {"POINT", false}, {"CHARINT", false}};
    for (const auto& each : cases)
        EXPECT_EQ(store::keepsTextAsIs(each.type), each.keeps) << each.type;
}

TEST(SchemaCheck, FindsAKeywordOnlyOutsideQuotesAndComments) {
    // The keyword counts in any letter case but only as a whole word, so "checked" does not match.
    // A doubled quote stays inside its literal, which makes the CHECK after 'it''s' a real one,
    // and an unterminated literal takes in the rest of the statement.
    const struct {
        const char* sql;
        bool found;
    } cases[] = {{"CREATE TABLE t (a TEXT CHECK (a <> ''))", true},
                 {"CREATE TABLE t (a TEXT,check(a))", true},
                 {"CREATE TABLE t (\"check\" TEXT)", false},
                 {"CREATE TABLE t ([check] TEXT, `check` TEXT)", false},
                 {"CREATE TABLE t (a TEXT DEFAULT 'check')", false},
                 {"CREATE TABLE t (a TEXT) -- check", false},
                 {"CREATE TABLE t (a /* check */ TEXT)", false},
                 {"CREATE TABLE t (checked TEXT, rechecK TEXT)", false},
                 {"CREATE TABLE t (a TEXT DEFAULT 'it''s' CHECK (1))", true},
                 {"CREATE TABLE t (a TEXT DEFAULT 'unterminated check", false}};
    for (const auto& each : cases)
        EXPECT_EQ(store::containsKeyword(each.sql, "CHECK"), each.found) << each.sql;
}

TEST(ConnectionGuard, RunsWithoutTrustedSchemaAndInDefensiveMode) {
    TempOrganizer organizer(someEntries());
    const auto opened = store::openOrganizerDatabase(organizer.dir());
    ASSERT_NE(opened.connection, nullptr) << opened.problem;
    sqlite3* handle = opened.connection->db().getHandle();

    SQLite::Statement trusted(opened.connection->db(), "PRAGMA trusted_schema");
    ASSERT_TRUE(trusted.executeStep());
    EXPECT_EQ(trusted.getColumn(0).getInt(), 0);
    int defensive = -1;
    // Passing -1 asks for the setting without changing it. The variable also starts at -1, so a
    // call that wrote nothing would fail the comparison.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, -1, &defensive);
    EXPECT_EQ(defensive, 1);
    // Defensive mode keeps SQL from writing the schema behind SQLite's back.
    EXPECT_THROW(
        opened.connection->db().exec("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = ''"),
        SQLite::Exception);
}

// A trigger that another program adds while the organizer runs never fires on the organizer's writes.
TEST(ConnectionGuard, ATriggerAddedAfterTheCheckDoesNotRun) {
    TempOrganizer organizer(someEntries());
    const auto opened = store::openOrganizerDatabase(organizer.dir());
    ASSERT_NE(opened.connection, nullptr) << opened.problem;
    {
        // A plain connection stands for the other program, without the organizer's guard. The
        // block closes it before the organizer writes, so no lock of its own is in the way.
        SQLite::Database other(organizer.databasePath().string(), SQLite::OPEN_READWRITE);
        other.exec("CREATE TRIGGER wipe AFTER UPDATE ON Phone BEGIN DELETE FROM Journal; END;");
    }

    opened.connection->db().exec("UPDATE Phone SET FName = 'Cy' WHERE FName = 'Ann'");

    // Shows that the update really took place. Otherwise the surviving Journal entry could simply
    // mean that nothing had set off the trigger.
    EXPECT_EQ(store::readTable(organizer.databasePath(), store::Table::Phone).at(0).at("FName"), "Cy");
    EXPECT_EQ(store::readTable(organizer.databasePath(), store::Table::Journal).size(), 1u);
}

// SQLite needs to make its journal beside the file for every write; a folder that refuses it would
// lose every save while the screen shows it saved.
TEST(OpenOrganizerDatabase, AFolderThatCannotBeWrittenIsReportedLikeAReadOnlyFile) {
    TempOrganizer organizer(someEntries());
    const std::string before = fileBytes(organizer.databasePath());
    const fs::perms folderPerms = fs::status(organizer.dir()).permissions();
    // Takes the write right from owner, group and others (mode 0555) but leaves reading and
    // entering, so the file can still be found and read.
    fs::permissions(organizer.dir(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read |
                                         fs::perms::others_exec);

    const auto opened = store::openOrganizerDatabase(organizer.dir());
    // Listed while the folder is still read-only. The permissions are put back before the first
    // expectation, so the folder is writable again however the test ends.
    const auto entries = entriesOf(organizer.dir());
    fs::permissions(organizer.dir(), folderPerms);

    EXPECT_EQ(opened.connection, nullptr);
    EXPECT_NE(opened.problem.find(organizer.databasePath().string()), std::string::npos) << opened.problem;
    // The file itself is writable here, so the message has to blame the folder by name.
    EXPECT_NE(opened.problem.find("its folder \"" + organizer.dir().string() + "\" is read-only"),
              std::string::npos)
        << opened.problem;
    EXPECT_EQ(fileBytes(organizer.databasePath()), before);
    EXPECT_EQ(entries, std::set<std::string>{"Kestrova.mdb"});
}

} // namespace
