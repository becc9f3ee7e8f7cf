// Opening without the whole-file check: writes wait for the check, a damaged file is never written, and
// a check that passed is remembered only for the file exactly as it was.
#include "store/BackgroundJob.h"
#include "store/IntegrityCheck.h"
#include "store/RecordSource.h"
#include "store/Settings.h"
#include "support/DeepDamage.h"
#include "support/FileBytes.h"
#include "support/TempOrganizer.h"

#include <SQLiteCpp/Database.h>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using store::IntegrityCheck;
using store::RecordSource;
using store::Table;
using store::WholeFileCheck;
using testing_support::damageDeepInTheJournal;
using testing_support::fileBytes;
using testing_support::fillJournalWithPages;
using testing_support::TempOrganizer;
namespace fs = std::filesystem;

namespace {

// Runs the deferred whole-file check against real database files and follows how its result moves
// the connection's write gate. The fixture fills a journal, and each test damages the file or
// leaves it whole, opens it through openDeferred, and then lets a write, a worker thread or a
// direct call run the check. A gate starts Held, and a decision turns it Open or Closed. The
// openings of one test share one CheckedFiles, so a pass recorded by one connection can be met by
// the next. Such a remembered pass opens the gate at once but still awaits a confirmation, which
// can overturn it.
void overwrite(const fs::path& file, std::uintmax_t offset, const std::string& bytes) {
    // Opening for both reading and writing keeps the existing contents. With out alone the stream
    // would empty the file, and the test would change far more than the bytes at the offset.
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(offset));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Gives each test its own organizer and its own list of remembered checks, so a pass recorded in
// one test can't open the gate in another.
class DeferredCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        fillJournalWithPages(organizer.databasePath());
        // The list lies inside the test's own folder rather than at the default location, which
        // keeps the user's real cache out of the tests.
        remembered = std::make_shared<store::CheckedFiles>(organizer.dir() / "cache" / "checked-files");
    }
    // Reports a problem with EXPECT because a function that returns a value can't use gtest's
    // ASSERT macros. The connection may therefore come back null, and a caller that must not go on
    // without one asserts it itself.
    std::shared_ptr<store::Connection> openDeferred() {
        auto opened = store::openOrganizerDatabase(organizer.dir(), WholeFileCheck::Deferred, remembered);
        EXPECT_EQ(opened.problem, "");
        return opened.connection;
    }
    TempOrganizer organizer;
    std::shared_ptr<store::CheckedFiles> remembered;
};

TEST_F(DeferredCheckTest, ADamagedFileOpensButIsNeverWrittenEvenWhenASaveComesAtOnce) {
    // Damaged once for both passes of the loop. This works because the first pass must leave the
    // bytes as they were, so the second starts from the same damage.
    damageDeepInTheJournal(organizer.databasePath());
    // The save may meet a check already running on a worker, or run it itself.
    for (const bool checkOnWorker : {false, true}) {
        // Taken before the opening, so a write made by the opening itself would show up in the
        // comparison too.
        const std::string before = fileBytes(organizer.databasePath());
        auto connection = openDeferred();
        ASSERT_TRUE(connection);
        // Held rather than Closed: the opening has not noticed the damage, and only the check
        // will.
        EXPECT_EQ(connection->writeGate(), store::Connection::WriteGate::Held);
        std::thread worker;
        // The capture fetches the check on this thread before the worker starts, so the worker
        // works with the check alone and never touches the connection variable.
        if (checkOnWorker)
            worker = std::thread([check = connection->pendingCheck()] { check->run(); });
        {
            RecordSource journal(connection, Table::Journal);
            ASSERT_TRUE(journal.edit());
            journal.setField("Entry", "typed at once");
            EXPECT_FALSE(journal.update()) << "worker: " << checkOnWorker;
            // The typed text stays, and later writes of every kind are refused as well.
            EXPECT_EQ(journal.field("Entry"), "typed at once");
            EXPECT_FALSE(journal.moveNext());
            EXPECT_FALSE(journal.storeFieldNow("printflag", "1"));
            journal.refresh();
            EXPECT_FALSE(journal.deleteCurrent());
            journal.addNew();
            journal.setField("Entry", "new");
            EXPECT_FALSE(journal.update());
            journal.refresh();
        }
        // Only the second pass starts a thread, and joining a std::thread that has none throws.
        // After the join the worker's run is over, so the state read below is final.
        if (worker.joinable())
            worker.join();
        // Reading must still work on a file that failed its check; only the writing back is
        // refused.
        auto settings = store::readSettings(*connection);
        ASSERT_TRUE(settings);
        settings->setSearchMethod(store::SearchMethod::Containing);
        EXPECT_FALSE(store::writeSettings(*connection, *settings));
        // A write that does not ask the gate is refused by SQLite itself.
        EXPECT_THROW(connection->db().exec("DELETE FROM Phone"), SQLite::Exception);

        EXPECT_EQ(connection->writeGate(), store::Connection::WriteGate::Closed);
        EXPECT_EQ(connection->pendingCheck()->problem(), "it is damaged");
        // A failed check must leave no entry behind. If it did, the next opening would find a
        // matching stamp and admit writes to the damaged file.
        EXPECT_FALSE(remembered->holds(organizer.databasePath(),
                                       *store::stampOf(connection->db(), organizer.databasePath())));
        // The connection is let go before the comparison, so anything written while closing would
        // be caught as well. The journal file looked for afterwards is the one SQLite keeps beside
        // the database during a write, and one left there would mean a write had begun.
        connection.reset();
        EXPECT_EQ(fileBytes(organizer.databasePath()), before) << "worker: " << checkOnWorker;
        EXPECT_FALSE(fs::exists(organizer.dir() / "Kestrova.mdb-journal"));
    }
}

TEST_F(DeferredCheckTest, AWholeFileIsWrittenOnceTheCheckPassedAndRememberedForNextTime) {
    {
        auto connection = openDeferred();
        const IntegrityCheck& check = *connection->pendingCheck();
        EXPECT_FALSE(check.passedFromMemory());
        RecordSource journal(connection, Table::Journal);
        journal.edit();
        journal.setField("Entry", "kept");
        // Nothing has called run() yet, so this save is what gets the check run: it finds the gate
        // held, waits for the pass and then writes.
        EXPECT_TRUE(journal.update());
        EXPECT_EQ(check.state(), IntegrityCheck::State::Passed);
        EXPECT_EQ(connection->writeGate(), store::Connection::WriteGate::Open);
        EXPECT_EQ(connection->db().execAndGet("PRAGMA journal_mode").getString(), "delete");
    }
    EXPECT_EQ(organizer.table(Table::Journal).at(0).at("Entry"), "kept");
    // The save changed the file since the check, so it is checked again; that check is remembered.
    auto connection = openDeferred();
    // SQLite raises the change counter in the file header when a transaction changes the file, so
    // the stamp recorded before the save no longer matches.
    EXPECT_FALSE(connection->pendingCheck()->passedFromMemory());
    EXPECT_EQ(connection->pendingCheck()->run(), IntegrityCheck::State::Passed);
    // Closed and opened again with no write in between, so the stamp is still the one the last run
    // recorded.
    connection.reset();
    connection = openDeferred();
    EXPECT_TRUE(connection->pendingCheck()->passedFromMemory());
    EXPECT_EQ(connection->writeGate(), store::Connection::WriteGate::Open);
}

TEST_F(DeferredCheckTest, TheRememberedCheckCountsOnlyWhenSizeTimeAndChangeCounterAllMatch) {
    const fs::path file = organizer.databasePath();
    // The temporary connection lives until the end of the full statement, so the check finishes
    // before the file closes. The time is read after that.
    openDeferred()->pendingCheck()->run();
    const auto checkedTime = fs::last_write_time(file);
    struct Change {
        const char* name;
        std::function<void()> make;
    };
    // Each entry alters one part of the stamp. "Nothing" is the control: it shows that the
    // restoring steps alone still give a match, so a mismatch in the other cases comes from their
    // change.
    const Change changes[] = {
        {"Nothing", [] {}},
        {"ModificationTime", [&] { fs::last_write_time(file, checkedTime + std::chrono::seconds(2)); }},
        // Bytes 24 to 27 of the header; SQLite reads the file as before.
        {"ChangeCounter", [&] { overwrite(file, 24, std::string("\x7f\x7f\x7f\x7f", 4)); }},
        // A free page at the end, as a vacuum left undone would.
        {"Size", [&] { fs::resize_file(file, fs::file_size(file) + 4096); }},
    };
    for (const Change& change : changes) {
        const std::string original = fileBytes(file);
        change.make();
        // Writing into or resizing the file also sets its modification time to now. Putting the
        // time back leaves just the counter or the size different; the case about the time itself
        // must keep its new one.
        if (std::string(change.name) != "ModificationTime")
            fs::last_write_time(file, checkedTime);
        auto connection = openDeferred();
        ASSERT_TRUE(connection) << change.name;
        // The loop never runs a check, so the only pass these openings can match is the one
        // recorded before it.
        EXPECT_EQ(connection->pendingCheck()->passedFromMemory(), std::string(change.name) == "Nothing")
            << change.name;
        connection.reset();
        // The temporary stream is flushed and closed at the end of this statement. Only then can
        // the time be set back, because a later flush would move it again.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << original;
        fs::last_write_time(file, checkedTime);
    }
}

TEST_F(DeferredCheckTest, ARememberedFileDamagedUnderTheSameStampIsFoundByItsConfirmationAndNoLongerWritten) {
    const fs::path file = organizer.databasePath();
    openDeferred()->pendingCheck()->run();
    const auto checkedTime = fs::last_write_time(file);
    // The damage comes after the pass was recorded, so the remembered entry describes a file that
    // was still whole.
    damageDeepInTheJournal(file);
    // Bit rot, or a copy that kept the time: size, time and change counter are as they were checked.
    fs::last_write_time(file, checkedTime);

    auto connection = openDeferred();
    auto check = connection->pendingCheck();
    ASSERT_TRUE(check->passedFromMemory());
    EXPECT_TRUE(check->confirmationDue());
    // Start-up stays instant: writes are admitted before the file has been read again.
    EXPECT_TRUE(connection->admitWrite());
    std::vector<IntegrityCheck::State> heard;
    check->setListener([&](IntegrityCheck::State state) { heard.push_back(state); });

    // Reads the file again although its stamp matches, and so finds what the stamp can't show. The
    // earlier pass is overturned and the gate goes from Open to Closed.
    EXPECT_EQ(check->confirmRemembered(), IntegrityCheck::State::Failed);
    EXPECT_FALSE(check->confirmationDue());
    // Only the last call is compared, because a listener set on a check that is already decided is
    // told that decision first. Here it hears Passed and then Failed.
    EXPECT_EQ(heard.back(), IntegrityCheck::State::Failed);
    EXPECT_EQ(connection->writeGate(), store::Connection::WriteGate::Closed);
    const std::string damaged = fileBytes(file);
    {
        RecordSource phone(connection, Table::Phone);
        phone.setField("FName", "Ann");
        EXPECT_FALSE(phone.update());
    }
    EXPECT_THROW(connection->db().exec("DELETE FROM Phone"), SQLite::Exception);
    connection.reset();
    EXPECT_EQ(fileBytes(file), damaged);
    // Size, time and change counter still equal the recorded ones, so this can be false only if
    // the failed confirmation dropped the entry.
    EXPECT_FALSE(openDeferred()->pendingCheck()->passedFromMemory());
}

TEST_F(DeferredCheckTest, AConfirmationGivesWayToASaveAndIsAskedAgainLater) {
    openDeferred()->pendingCheck()->run();
    auto connection = openDeferred();
    auto check = connection->pendingCheck();
    ASSERT_TRUE(check->passedFromMemory());
    {
        // A confirmation that gives way returns with confirmationDue() still true, and the loop
        // then asks again. It ends by itself once a confirmation has read to its end.
        store::BackgroundJob job([&](std::stop_token stop) {
            // Reads until the save below made it give way, or to its end.
            while (!stop.stop_requested() && check->confirmationDue())
                check->confirmRemembered(stop);
        });
        RecordSource phone(connection, Table::Phone);
        phone.setField("FName", "Ann");
        EXPECT_TRUE(phone.update());
        // Leaving the block without this wait would ask the job to stop, and the confirmation
        // could remain due.
        job.wait();
    }
    EXPECT_FALSE(check->confirmationDue());
    EXPECT_EQ(check->state(), IntegrityCheck::State::Passed);
    EXPECT_EQ(organizer.table(Table::Phone).back().at("FName"), "Ann");
}

TEST_F(DeferredCheckTest, AStopAskedBeforeTheRunStartsEndsItAtOnceAndAWriteStillRunsTheCheck) {
    auto connection = openDeferred();
    auto check = connection->pendingCheck();
    std::stop_source stopped;
    stopped.request_stop();
    // The stop came before the worker reached the check: nothing is read, nothing decided.
    EXPECT_EQ(check->run(stopped.get_token()), IntegrityCheck::State::Pending);
    EXPECT_EQ(connection->writeGate(), store::Connection::WriteGate::Held);
    RecordSource phone(connection, Table::Phone);
    phone.setField("FName", "Ann");
    // The stop belonged to the earlier run's token only, so the run this write brings about goes
    // through to its decision.
    EXPECT_TRUE(phone.update());
    EXPECT_EQ(check->state(), IntegrityCheck::State::Passed);
    EXPECT_EQ(organizer.table(Table::Phone).back().at("FName"), "Ann");
}

TEST_F(DeferredCheckTest, AStopAskedWhileTheCheckReadsLeavesItPendingAndAWriteThenRunsItAgain) {
    auto connection = openDeferred();
    auto check = connection->pendingCheck();
    // Atomic because the worker writes it. It starts as Passed so that the Held test below applies
    // only when the run itself reported Pending.
    std::atomic<IntegrityCheck::State> workerResult = IntegrityCheck::State::Passed;
    {
        store::BackgroundJob job([&](std::stop_token stop) { workerResult = check->run(stop); });
        // Ending the job asks it to stop and waits for it, wherever it was.
    }
    // Either the stop came in time or the check had already finished; both leave a sound state.
    if (workerResult == IntegrityCheck::State::Pending)
        EXPECT_EQ(connection->writeGate(), store::Connection::WriteGate::Held);
    RecordSource phone(connection, Table::Phone);
    phone.setField("FName", "Ann");
    EXPECT_TRUE(phone.update());
    EXPECT_EQ(check->state(), IntegrityCheck::State::Passed);
}

TEST_F(DeferredCheckTest, TheListenerHearsTheDecisionOnceOnTheDecidingThread) {
    damageDeepInTheJournal(organizer.databasePath());
    auto connection = openDeferred();
    auto check = connection->pendingCheck();
    std::vector<IntegrityCheck::State> heard;
    std::thread::id heardOn;
    // Called on whichever thread decides. Neither variable needs a lock, because this thread reads
    // them only after join().
    check->setListener([&](IntegrityCheck::State state) {
        heard.push_back(state);
        heardOn = std::this_thread::get_id();
    });
    std::thread::id workerId;
    std::thread worker([&] {
        workerId = std::this_thread::get_id();
        check->run();
    });
    worker.join();
    // A second run on a decided check must not tell the listener again, so the list still holds
    // one entry.
    check->run();
    EXPECT_EQ(heard, std::vector<IntegrityCheck::State>{IntegrityCheck::State::Failed});
    EXPECT_EQ(heardOn, workerId);
    // A listener set after the decision hears it at once.
    check->setListener([&](IntegrityCheck::State state) { heard.push_back(state); });
    // One call from the worker's decision and one made while setting the second listener.
    EXPECT_EQ(heard.size(), 2u);
}

TEST(CheckedFiles, DefaultsToTheUsersCacheFolder) {
    const char* savedCache = std::getenv("XDG_CACHE_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copied before the first setenv, which may invalidate the pointers getenv returned. Those
    // pointers are later only tested for null, to tell an unset variable from an empty one.
    const std::string cache = savedCache ? savedCache : "", home = savedHome ? savedHome : "";
    setenv("HOME", "/home/someone", 1);
    setenv("XDG_CACHE_HOME", "/var/cache/someone", 1);
    EXPECT_EQ(store::CheckedFiles::defaultLocation(), fs::path("/var/cache/someone/kestrova/checked-files"));
    // A relative cache path doesn't count, and the location falls back to .cache under HOME, just
    // as when the variable is unset.
    setenv("XDG_CACHE_HOME", "relative/is/ignored", 1);
    EXPECT_EQ(store::CheckedFiles::defaultLocation(),
              fs::path("/home/someone/.cache/kestrova/checked-files"));
    unsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(store::CheckedFiles::defaultLocation(),
              fs::path("/home/someone/.cache/kestrova/checked-files"));
    // The environment belongs to the whole process, so a variable that was unset must become unset
    // again, not empty, for the tests that follow.
    savedCache ? setenv("XDG_CACHE_HOME", cache.c_str(), 1) : unsetenv("XDG_CACHE_HOME");
    savedHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
}

TEST(CheckedFiles, KeepsOneStampPerFileAndIgnoresALineItCannotRead) {
    TempOrganizer folder{TempOrganizer::Empty{}};
    // The "deeper" folder does not exist yet, so the first remember() has to create it.
    const fs::path list = folder.dir() / "deeper" / "checked-files";
    store::CheckedFiles remembered(list);
    const store::FileStamp first{100, 5, 7}, second{200, 6, 8};
    EXPECT_TRUE(remembered.remember(folder.dir() / "a.mdb", first));
    EXPECT_TRUE(remembered.remember(folder.dir() / "b.mdb", first));
    // Replaces the stamp of a.mdb rather than adding a second one: afterwards {200, 6, 8} matches
    // and {100, 5, 7} no longer does.
    EXPECT_TRUE(remembered.remember(folder.dir() / "a.mdb", second));
    std::ofstream(list, std::ios::app) << "garbage line\n";
    EXPECT_TRUE(remembered.holds(folder.dir() / "a.mdb", second));
    EXPECT_FALSE(remembered.holds(folder.dir() / "a.mdb", first));
    // Another spelling of the same path must find the same entry, even though the folder "sub" is
    // never created.
    EXPECT_TRUE(remembered.holds(folder.dir() / "sub" / ".." / "b.mdb", first));
    // Forgetting one file must leave the entries of the others in place.
    remembered.forget(folder.dir() / "b.mdb");
    EXPECT_FALSE(remembered.holds(folder.dir() / "b.mdb", first));
    EXPECT_TRUE(remembered.holds(folder.dir() / "a.mdb", second));
}

} // namespace
