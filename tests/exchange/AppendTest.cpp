// Appending records to an open organizer database: all in one transaction, or nothing.
#include "store/Append.h"

#include "ExchangeTestSupport.h"
#include "support/TempOrganizer.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

namespace {

using store::NewRecords;
using store::Table;
using testing_support::TempOrganizer;

// Feeds batches of records to appendRecords on a temporary database, then judges the result by the
// outcome and by what the file holds afterwards. The organizer is set up before openHere, which is
// given no path, and the tables are read back through the organizer. Refusals and failed writes
// are held to a stricter measure: the database file must keep the same bytes.
TEST(Append, AddsEveryRecordOfEveryTableAtTheEnd) {
    store::NewDatabase content;
    content.phone = testing_support::records("FName", {"First"});
    TempOrganizer organizer(content);
    auto connection = exchange_test::openHere();
    // The field is spelled fname here and read back as FName below, so names match whatever their
    // case. The text with a quote and SQL in it must come back as plain text.
    const store::AppendOutcome outcome = store::appendRecords(
        *connection,
        {NewRecords{Table::Phone, {"fname", "LName"}, {{"Ann", "Lee"}, {"Bob", "'; DROP TABLE Phone;--"}}},
         NewRecords{Table::Journal, {"Entry"}, {{"Snow"}}}});
    ASSERT_TRUE(outcome.succeeded()) << outcome.problem;
    // Two phone records and one journal record make 3. The phone table also ends with 3, but that
    // is its first record plus two.
    EXPECT_EQ(outcome.added, 3u);
    const auto phone = organizer.table(Table::Phone);
    ASSERT_EQ(phone.size(), 3u);
    EXPECT_EQ(phone[0].at("FName"), "First");
    EXPECT_EQ(phone[1].at("FName"), "Ann");
    EXPECT_EQ(phone[2].at("LName"), "'; DROP TABLE Phone;--");
    EXPECT_EQ(phone[2].at("HCity"), "");
    EXPECT_EQ(organizer.table(Table::Journal).back().at("Entry"), "Snow");
}

struct RefusedCase {
    const char* name;
    std::vector<NewRecords> batches;
    const char* problem;
};

class AppendRefuses : public testing::TestWithParam<RefusedCase> {};

TEST_P(AppendRefuses, AndWritesNothing) {
    TempOrganizer organizer;
    const std::string before = exchange_test::fileBytes(organizer.databasePath());
    {
        auto connection = exchange_test::openHere();
        const store::AppendOutcome outcome = store::appendRecords(*connection, GetParam().batches);
        EXPECT_FALSE(outcome.succeeded());
        EXPECT_EQ(outcome.added, 0u);
        EXPECT_EQ(outcome.problem, GetParam().problem);
    }
    EXPECT_EQ(exchange_test::fileBytes(organizer.databasePath()), before);
}

// In the first case the Phone batch is valid by itself, so an untouched file shows that a bad
// later batch keeps back the good one before it. Messages count records from 1: the entry with
// only "May 2" is record 2, with 1 text for 2 fields.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppendRefuses,
    testing::Values(RefusedCase{"UnknownField",
                                {NewRecords{Table::Phone, {"FName"}, {{"Ann"}}},
                                 NewRecords{Table::Journal, {"Entry", "Mood\"; --"}, {{"a", "b"}}}},
                                "the table Journal has no field Mood\"; --"},
                    RefusedCase{"SettingsTable",
                                {NewRecords{Table::Config, {"phone"}, {{"true"}}}},
                                "the settings table takes no new records"},
                    RefusedCase{
                        "TextsMissing",
                        {NewRecords{Table::Planner, {"Date", "Event"}, {{"May 1", "Lunch"}, {"May 2"}}}},
                        "record 2 for the table Planner has 1 texts for 2 fields"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST(Append, AFailedWriteGivesSQLitesReasonAndRollsBackTheRecordsBeforeIt) {
    TempOrganizer organizer;
    const std::string before = exchange_test::fileBytes(organizer.databasePath());
    auto connection = exchange_test::openHere();
    // Another program holds the write lock, so the insert cannot go through.
    SQLite::Database other(organizer.databasePath().string(), SQLite::OPEN_READWRITE);
    other.exec("BEGIN EXCLUSIVE");
    // Gives up on the lock after 100 milliseconds, so the refusal comes quickly.
    connection->db().setBusyTimeout(100);
    const store::AppendOutcome outcome =
        store::appendRecords(*connection, {NewRecords{Table::Phone, {"FName"}, {{"Ann"}, {"Bob"}}}});
    // Lifts the lock before the organizer reads the table below.
    other.exec("ROLLBACK");
    EXPECT_FALSE(outcome.succeeded());
    EXPECT_EQ(outcome.problem, "database is locked");
    EXPECT_EQ(exchange_test::fileBytes(organizer.databasePath()), before);
    EXPECT_EQ(organizer.table(Table::Phone).size(), 1u);
}

} // namespace
