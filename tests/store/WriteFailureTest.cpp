// A write that fails on the disk is reported with the file's name and the system's reason, and leaves
// the file whole and the connection usable.
#include "store/WriteFailure.h"

#include "store/Create.h"
#include "store/Database.h"
#include "store/Scan.h"
#include "support/FaultyDisk.h"
#include "support/SmallDisk.h"
#include "support/TempOrganizer.h"

#include <SQLiteCpp/Statement.h>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sqlite3.h>

using testing_support::FaultyDisk;
using testing_support::TempOrganizer;

namespace {

struct DiskFault {
    const char* name;
    int systemErrno;
    FaultyDisk::Operation operation;
    // Operations of that kind that still go through first: a failure in the middle of the change.
    int passing;
    // The reason the message gives.
    std::string reason;
};

void PrintTo(const DiskFault& fault, std::ostream* out) {
    *out << fault.name;
}

class WriteFailureTest : public ::testing::TestWithParam<DiskFault> {
protected:
    void SetUp() override { FaultyDisk::install(); }
};

std::string lowerFirst(std::string text) {
    text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

TEST_P(WriteFailureTest, NamesTheFileAndTheSystemsReasonAndKeepsTheFileWhole) {
    const DiskFault& fault = GetParam();
    TempOrganizer organizer({.journal = testing_support::records("Entry", {"first", "second"})});
    auto opened = store::openOrganizerDatabase(organizer.dir());
    ASSERT_NE(opened.connection, nullptr) << opened.problem;
    store::Connection& connection = *opened.connection;
    const auto change = [](const std::string& text) {
        return [text](SQLite::Database& db) {
            for (const char* entry : {"first", "second"}) {
                SQLite::Statement update(db, "UPDATE Journal SET Entry = ? WHERE Entry = ?");
                update.bind(1, text + " " + entry);
                update.bind(2, entry);
                update.exec();
            }
        };
    };

    std::string problem;
    {
        FaultyDisk::Fault failing(organizer.dir(), fault.systemErrno, fault.operation, fault.passing);
        problem = store::writeInTransaction(connection, change(std::string(8000, 'x')));
        EXPECT_GT(failing.failures(), 0);
    }

    EXPECT_EQ(problem, "The organizer database file \"" + organizer.databasePath().string() +
                           "\" cannot be written: " + lowerFirst(fault.reason) + ".");
    // Read on the same connection, which rolls back whatever the failed commit left half done.
    EXPECT_EQ(store::readRecords(connection, store::Table::Journal, {"Entry"}),
              (std::vector<std::vector<std::string>>{{"first"}, {"second"}}));
    // With the disk mended the same connection writes again.
    EXPECT_EQ(store::writeInTransaction(connection, change("mended")), "");
    EXPECT_EQ(organizer.table(store::Table::Journal),
              (std::vector<store::Record>{
                  {{"Date", ""}, {"Custom", ""}, {"Entry", "mended first"}, {"printflag", ""}},
                  {{"Date", ""}, {"Custom", ""}, {"Entry", "mended second"}, {"printflag", ""}}}));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WriteFailureTest,
    ::testing::Values(
        DiskFault{"DiskFullAtTheFirstWrite", ENOSPC, FaultyDisk::Operation::Write, 0, std::strerror(ENOSPC)},
        DiskFault{"DiskFullInTheMiddle", ENOSPC, FaultyDisk::Operation::Write, 3, std::strerror(ENOSPC)},
        DiskFault{"QuotaExceeded", EDQUOT, FaultyDisk::Operation::Write, 1, std::strerror(EDQUOT)},
        // SQLite keeps no error number for a sync that fails at the commit; its own words stand in.
        DiskFault{"BrokenDiskOnSync", EIO, FaultyDisk::Operation::Sync, 0,
                  sqlite3_errstr(SQLITE_IOERR_FSYNC)},
        DiskFault{"BrokenDiskOnTheLastSync", EIO, FaultyDisk::Operation::Sync, 2,
                  sqlite3_errstr(SQLITE_IOERR_FSYNC)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FailureReason, UsesTheSystemsWordsWhereTheFailureCarriesThem) {
    const struct {
        int code;
        int systemErrno;
        std::string reason;
    } cases[] = {{SQLITE_FULL, 0, std::strerror(ENOSPC)},
                 {SQLITE_FULL, EIO, std::strerror(ENOSPC)},
                 {SQLITE_IOERR_WRITE, EDQUOT, std::strerror(EDQUOT)},
                 {SQLITE_IOERR_FSYNC, EIO, std::strerror(EIO)},
                 {SQLITE_CANTOPEN, EACCES, std::strerror(EACCES)},
                 {SQLITE_IOERR_WRITE, 0, sqlite3_errstr(SQLITE_IOERR_WRITE)},
                 // A stale error number says nothing about a failure that carries none.
                 {SQLITE_BUSY, ENOSPC, sqlite3_errstr(SQLITE_BUSY)},
                 {SQLITE_READONLY, EIO, sqlite3_errstr(SQLITE_READONLY)}};
    for (const auto& each : cases)
        EXPECT_EQ(store::failureReason(each.code, each.systemErrno), each.reason) << each.code;
}

} // namespace

namespace {

// SQLite loses the reason when it cannot make the rollback journal: it tries the name once more
// read-only and keeps that try's "No such file or directory".
TEST(NoFreeInodes, AWriteSaysTheDiskIsFullAndTheFileStaysWhole) {
    TempOrganizer organizer({.journal = testing_support::records("Entry", {"first"})});
    const std::filesystem::path disk = organizer.dir() / "disk";
    std::filesystem::create_directory(disk);
    const auto said = testing_support::onSmallDisk(disk, {.bytes = 4 * 1024 * 1024, .inodes = 32}, [&] {
        std::filesystem::copy_file(organizer.databasePath(), disk / "Kestrova.mdb");
        auto opened = store::openOrganizerDatabase(disk);
        if (!opened.connection)
            return "not opened: " + opened.problem;
        if (testing_support::useUpInodes(disk) == 0)
            return std::string("no inode was free to begin with");
        std::string problem = store::writeInTransaction(
            *opened.connection, [](SQLite::Database& db) { db.exec("UPDATE Journal SET Entry = 'second'"); });
        SQLite::Statement read(opened.connection->db(), "SELECT Entry FROM Journal");
        read.executeStep();
        return problem + "\n" + read.getColumn(0).getString();
    });
    if (!said)
        GTEST_SKIP() << "this system does not let the test mount a small disk";
    EXPECT_EQ(*said, store::writeProblemSentence(disk / "Kestrova.mdb", std::strerror(ENOSPC)) + "\nfirst");
}

} // namespace
