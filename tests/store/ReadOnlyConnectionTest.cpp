// The reading connection of its own and the read in slices that long reads on worker threads use.
#include "store/ReadOnlyConnection.h"

#include "store/Create.h"
#include "store/Database.h"
#include "store/SlicedScan.h"
#include "support/FileBytes.h"
#include "support/TempOrganizer.h"

#include <SQLiteCpp/Database.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using store::ReadEnd;
using store::Table;
using testing_support::fileBytes;
using testing_support::TempOrganizer;

namespace {

// Reads a journal with gaps in its rowids through a read-only connection, in slices, and compares
// the result with what the organizer's own table reading returns. makeJournal has to run first,
// since it creates both the file and the layout that each ReadOnlyConnection is built from. The
// tests vary the number of records around the slice length, split the range in two, stop early,
// and lock or remove the file. The returned ReadEnd tells a completed read from one the visitor
// ended and from one that failed.
class ReadOnlyConnectionTest : public ::testing::Test {
protected:
    // A Journal/Diary of count entries "entry <i>" dated "<i>", every 7th removed so rowids have gaps.
    void makeJournal(long count) {
        organizer = std::make_unique<TempOrganizer>();
        const auto file = organizer->databasePath();
        // Removes whatever entries the new organizer came with. The temporary connection closes at
        // the end of the statement, before appendRecords works on the file.
        SQLite::Database(file.string(), SQLite::OPEN_READWRITE).exec("DELETE FROM Journal");
        store::appendRecords(file, Table::Journal, count, [](long i, std::vector<std::string>& texts) {
            texts[0] = std::to_string(i);
            texts[2] = "entry " + std::to_string(i);
        });
        // Takes out rowids 3, 10, 17 and so on, so a reader that assumed consecutive rowids would
        // go wrong.
        SQLite::Database(file.string(), SQLite::OPEN_READWRITE)
            .exec("DELETE FROM Journal WHERE rowid % 7 = 3");
        // Taken last, from an ordinary connection to the finished file.
        layout = store::FileLayout::of(*store::Connection::open(file));
    }

    std::unique_ptr<TempOrganizer> organizer;
    store::FileLayout layout;
};

TEST_F(ReadOnlyConnectionTest, ReadsEveryRecordInOrderAcrossSlices) {
    // Around the slice's length, and several slices.
    for (long count : {0L, 1L, 511L, 512L, 513L, 600L, 1300L}) {
        makeJournal(count);
        std::vector<std::string> read;
        std::vector<std::int64_t> rowids;
        store::ReadOnlyConnection connection(layout);
        // Field names in any letter case.
        const ReadEnd end =
            store::readEachRecord(connection, Table::Journal, {"ENTRY", "date"},
                                  [&](std::int64_t rowid, const std::vector<std::string_view>& texts) {
                                      rowids.push_back(rowid);
                                      // The texts arrive as views that own nothing, so they are
                                      // copied into strings to outlast the call.
                                      read.push_back(std::string(texts[0]) + "|" + std::string(texts[1]));
                                      return true;
                                  });
        EXPECT_EQ(end, ReadEnd::Finished) << count;
        std::vector<std::string> stored;
        for (const store::Record& record : organizer->table(Table::Journal))
            stored.push_back(record.at("Entry") + "|" + record.at("Date"));
        EXPECT_EQ(read, stored) << count;
        EXPECT_TRUE(std::is_sorted(rowids.begin(), rowids.end())) << count;
        // In a sorted list equal rowids stand side by side, so finding no equal neighbours proves
        // that no record was read twice where two slices meet.
        EXPECT_EQ(std::adjacent_find(rowids.begin(), rowids.end()), rowids.end()) << count;
    }
}

// Two halves cut at the middle rowid read every record exactly once between them, across slices and
// across the gaps removals left.
TEST_F(ReadOnlyConnectionTest, HalvesCutAtTheMiddleReadEveryRecordOnce) {
    for (long count : {1L, 2L, 513L, 1300L}) {
        makeJournal(count);
        store::ReadOnlyConnection connection(layout);
        const std::optional<std::int64_t> middle = store::middleRowid(connection, Table::Journal);
        ASSERT_TRUE(middle) << count;
        std::vector<std::string> read;
        std::vector<std::size_t> halfSizes;
        // The middle rowid bounds both ranges, so just one of them may include it. With a single
        // record, a mistake here would read it twice or not at all.
        for (const store::RowidRange& half :
             {store::RowidRange{std::nullopt, middle}, store::RowidRange{middle, std::nullopt}}) {
            const std::size_t before = read.size();
            EXPECT_EQ(store::readEachRecord(
                          connection, Table::Journal, {"Entry"},
                          [&](std::int64_t, const std::vector<std::string_view>& texts) {
                              read.emplace_back(texts[0]);
                              return true;
                          },
                          half),
                      ReadEnd::Finished)
                << count;
            halfSizes.push_back(read.size() - before);
        }
        std::vector<std::string> stored;
        for (const store::Record& record : organizer->table(Table::Journal))
            stored.push_back(record.at("Entry"));
        // The first half is read before the second, so joined together they must also match the
        // stored order.
        EXPECT_EQ(read, stored) << count;
        // Very small tables can't pass the limit: for two records 2 * 2 / 3 is 1 in whole numbers,
        // and a half holding one record is not below 1.
        if (count > 2) {
            // Roughly even: neither half holds more than two thirds.
            EXPECT_LT(halfSizes[0], stored.size() * 2 / 3) << count;
            EXPECT_LT(halfSizes[1], stored.size() * 2 / 3) << count;
        }
    }
    makeJournal(0);
    store::ReadOnlyConnection empty(layout);
    // An empty table has no rowid to cut at, so the result holds no value.
    EXPECT_FALSE(store::middleRowid(empty, Table::Journal));
}

TEST_F(ReadOnlyConnectionTest, StopsWhereTheVisitorSaysAndFailsOnAFieldNotTheTables) {
    makeJournal(1300);
    store::ReadOnlyConnection connection(layout);
    int seen = 0;
    // The visitor answers false on its 600th call, which is past the first slice of 512. The stop
    // must therefore end the whole read and not just the current slice.
    EXPECT_EQ(store::readEachRecord(
                  connection, Table::Journal, {"Entry"},
                  [&](std::int64_t, const std::vector<std::string_view>&) { return ++seen < 600; }),
              ReadEnd::Stopped);
    EXPECT_EQ(seen, 600);

    seen = 0;
    // The quote in the second name would end the quoted identifier if it were pasted into the
    // statement. The read must fail before the visitor sees a record, so seen stays 0.
    EXPECT_EQ(
        store::readEachRecord(connection, Table::Journal, {"Entry", "Entry\" FROM Phone --"},
                              [&](std::int64_t, const std::vector<std::string_view>&) { return ++seen > 0; }),
        ReadEnd::Failed);
    EXPECT_EQ(seen, 0);
}

TEST_F(ReadOnlyConnectionTest, NeverWritesNorCreatesTheFile) {
    makeJournal(20);
    const auto file = organizer->databasePath();
    const std::string before = fileBytes(file);
    {
        store::ReadOnlyConnection connection(layout);
        for (const char* statement :
             {"UPDATE Journal SET Entry = 'changed'", "DELETE FROM Journal", "CREATE TABLE Extra (a TEXT)",
              "PRAGMA query_only = 0; UPDATE Journal SET Entry = 'changed'"})
            EXPECT_THROW(connection.db().exec(statement), SQLite::Exception) << statement;
    }
    EXPECT_EQ(fileBytes(file), before);

    // With the file gone, opening must throw. SQLite could otherwise create an empty database
    // under that name.
    std::filesystem::remove(file);
    EXPECT_THROW(store::ReadOnlyConnection{layout}, store::DatabaseError);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(ReadOnlyConnectionTest, WaitingForALockEndsWhenAStopIsAsked) {
    makeJournal(20);
    SQLite::Database holder(organizer->databasePath().string(), SQLite::OPEN_READWRITE);
    // An exclusive transaction keeps other connections from reading too, so the read below has to
    // wait.
    holder.exec("BEGIN EXCLUSIVE");
    int asked = 0;
    // Answers no twice and yes on the third call, which is what makes the count of exactly 3 below
    // meaningful.
    store::ReadOnlyConnection connection(layout, [&asked] { return ++asked >= 3; });
    EXPECT_EQ(store::readEachRecord(connection, Table::Journal, {"Entry"},
                                    [](std::int64_t, const std::vector<std::string_view>&) { return true; }),
              ReadEnd::Failed);
    // It waited, asking, and gave up as soon as the answer was yes.
    EXPECT_EQ(asked, 3);
    holder.exec("ROLLBACK");
    // The same connection can be used again once the lock is gone. The callback would still answer
    // yes, but there is nothing left to wait for.
    EXPECT_EQ(store::readEachRecord(connection, Table::Journal, {"Entry"},
                                    [](std::int64_t, const std::vector<std::string_view>&) { return true; }),
              ReadEnd::Finished);
}

} // namespace
