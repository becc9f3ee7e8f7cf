/*
 * Decides whether a database file is whole, and remembers the files that were, so that an
 * unchanged one passes at once the next time. A file's stamp joins its size, modification time and
 * change counter; CheckedFiles keeps stamps by path in a small text list. IntegrityCheck passes
 * from that list when the stamp matches, otherwise run() reads the file on a connection of its
 * own. A pass from memory can be confirmed later by confirmRemembered(), which may still turn it
 * into a failure. Both take turns through running_ and changed_, and both read the file and call
 * the listener with mutex_ released.
 */
#include "store/IntegrityCheck.h"

#include "store/BackgroundJob.h"
#include "store/UserCache.h"

#include <SQLiteCpp/Statement.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sqlite3.h>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace store {
namespace fs = std::filesystem;

namespace {

// Bytes 24 to 27 of the database header, big-endian.
constexpr int kChangeCounterOffset = 24;

// Reads through SQLite's own file handle: with POSIX locks, opening and closing the file
// separately would drop the locks this process holds on it. The bytes 0, 0, 1, 2 give 258. A file
// too short to hold the counter gives none.
std::optional<std::uint32_t> readChangeCounter(SQLite::Database& db) {
    sqlite3_file* handle = nullptr;
    if (sqlite3_file_control(db.getHandle(), "main", SQLITE_FCNTL_FILE_POINTER, &handle) != SQLITE_OK ||
        handle == nullptr || handle->pMethods == nullptr)
        return std::nullopt;
    unsigned char bytes[4] = {};
    if (handle->pMethods->xRead(handle, bytes, sizeof bytes, kChangeCounterOffset) != SQLITE_OK)
        return std::nullopt;
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

// The key of a file in the checked-files list; empty for a path the list cannot hold on one line.
std::string keyOf(const fs::path& file) {
    std::error_code error;
    // Resolving links lets two paths to the same file share one entry.
    fs::path canonical = fs::weakly_canonical(file, error);
    if (error)
        canonical = fs::absolute(file, error).lexically_normal();
    std::string key = canonical.string();
    if (key.find('\n') != std::string::npos || key.find('\r') != std::string::npos)
        return {};
    return key;
}

struct Entry {
    FileStamp stamp;
    std::string key;
};

// The list keeps the files checked last; an organizer is used with one file, or a few.
constexpr std::size_t kMostEntries = 32;
// Room for the most entries with a long path each; a larger file is not one the organizer wrote.
constexpr std::size_t kMostListBytes = 256 * 1024;

// A list that is not a regular file of a sensible size (a FIFO, a link to a device) reads as empty.
std::vector<Entry> readEntries(const fs::path& listFile) {
    std::vector<Entry> entries;
    const std::optional<std::string> text = readSmallRegularFile(listFile, kMostListBytes);
    if (!text)
        return entries;
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Entry entry;
        // A line that does not start with three numbers is skipped, and the other lines still
        // count.
        if (!(fields >> entry.stamp.size >> entry.stamp.modified >> entry.stamp.changeCounter))
            continue;
        // Just one space is taken off; the rest of the line is the key, so spaces within a path
        // survive.
        if (fields.get() != ' ')
            continue;
        std::getline(fields, entry.key);
        if (!entry.key.empty())
            entries.push_back(std::move(entry));
    }
    return entries;
}

// Writes the list whole or not at all; whatever stood under its name is replaced, never written through.
bool writeEntries(const fs::path& listFile, const std::vector<Entry>& entries) {
    std::ostringstream out;
    for (const Entry& entry : entries)
        out << entry.stamp.size << ' ' << entry.stamp.modified << ' ' << entry.stamp.changeCounter << ' '
            << entry.key << '\n';
    return replaceSmallFile(listFile, out.str());
}

// confirmRemembered() recognises a locked file by this very text, so describeCheckFailure() has to
// return this constant for it.
constexpr const char* kLockedProblem = "it is locked by another program";

std::string describeCheckFailure(const SQLite::Exception& failure) {
    // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT, 517, becomes 5, SQLITE_BUSY.
    switch (failure.getErrorCode() & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return kLockedProblem;
    case SQLITE_CANTOPEN:
        return "it cannot be opened";
    case SQLITE_IOERR:
        return "it cannot be read";
    default:
        return "it is damaged";
    }
}

} // namespace

// Joins a transaction the caller has open and leaves it open; otherwise it begins and ends its
// own.
std::optional<FileStamp> stampOf(SQLite::Database& db, const fs::path& file) {
    const bool ownTransaction = sqlite3_get_autocommit(db.getHandle()) != 0;
    try {
        if (ownTransaction)
            db.exec("BEGIN");
        // A read takes SQLite's shared lock, so no commit can fall between the parts of the stamp.
        SQLite::Statement probe(db, "SELECT count(*) FROM sqlite_master");
        probe.executeStep();
        std::optional<FileStamp> stamp;
        const auto counter = readChangeCounter(db);
        std::error_code sizeError, timeError;
        const auto size = fs::file_size(file, sizeError);
        const auto modified = fs::last_write_time(file, timeError);
        // A stamp with a part missing could match the wrong content, so it is all three parts or
        // none.
        if (counter && !sizeError && !timeError)
            stamp = FileStamp{
                size,
                std::chrono::duration_cast<std::chrono::nanoseconds>(modified.time_since_epoch()).count(),
                *counter};
        // The probe must end before the COMMIT, or its open read would keep the shared lock.
        probe.reset();
        if (ownTransaction)
            db.exec("COMMIT");
        return stamp;
    } catch (const SQLite::Exception&) {
        // BEGIN itself may have failed, or SQLite may have rolled back already, so the transaction
        // is looked for first. The plain C call does not throw from inside the handler.
        if (ownTransaction && sqlite3_get_autocommit(db.getHandle()) == 0)
            sqlite3_exec(db.getHandle(), "ROLLBACK", nullptr, nullptr, nullptr);
        return std::nullopt;
    }
}

CheckedFiles::CheckedFiles(fs::path listFile) : listFile_(std::move(listFile)) {}

std::optional<fs::path> CheckedFiles::defaultLocation() {
    const auto cache = userCacheFolder();
    if (!cache)
        return std::nullopt;
    return *cache / "checked-files";
}

bool CheckedFiles::holds(const fs::path& file, const FileStamp& stamp) const {
    const std::string key = keyOf(file);
    if (key.empty())
        return false;
    const auto entries = readEntries(listFile_);
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Entry& entry) { return entry.key == key && entry.stamp == stamp; });
}

// The file's old entry goes and the new one is added at the end, which keeps the list ordered by
// last check. With 33 entries the first, checked longest ago, is dropped.
bool CheckedFiles::remember(const fs::path& file, const FileStamp& stamp) {
    const std::string key = keyOf(file);
    if (key.empty())
        return false;
    auto entries = readEntries(listFile_);
    std::erase_if(entries, [&](const Entry& entry) { return entry.key == key; });
    entries.push_back({stamp, key});
    if (entries.size() > kMostEntries)
        entries.erase(entries.begin(), entries.end() - kMostEntries);
    return writeEntries(listFile_, entries);
}

void CheckedFiles::forget(const fs::path& file) {
    const std::string key = keyOf(file);
    // An empty key matches nothing here, since readEntries() keeps no entry without a key.
    auto entries = readEntries(listFile_);
    if (std::erase_if(entries, [&](const Entry& entry) { return entry.key == key; }) > 0)
        writeEntries(listFile_, entries);
}

// Returns an empty text for a whole file. The argument 1 stops the check at the first problem, as
// one is enough to decide. Errors while reading are thrown to the caller.
std::string wholeFileProblem(SQLite::Database& db) {
    SQLite::Statement check(db, "PRAGMA quick_check(1)");
    if (!check.executeStep() || check.getColumn(0).getString() != "ok")
        return "it is damaged";
    return {};
}

IntegrityCheck::IntegrityCheck(fs::path file, std::shared_ptr<CheckedFiles> remembered,
                               std::optional<FileStamp> stampNow)
    : file_(std::move(file)), remembered_(std::move(remembered)) {
    // Only a stamp equal in every part passes; without a list, a stamp or a match the file is left
    // for run().
    if (remembered_ && stampNow && remembered_->holds(file_, *stampNow)) {
        state_ = State::Passed;
        passedFromMemory_ = true;
    }
}

IntegrityCheck::State IntegrityCheck::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

bool IntegrityCheck::passedFromMemory() const {
    std::lock_guard lock(mutex_);
    return passedFromMemory_;
}

std::string IntegrityCheck::problem() const {
    std::lock_guard lock(mutex_);
    return problem_;
}

// The listener is stored and the state read under one lock, so a decision is not missed: it is
// reported either here or by endRun(). A pass from memory that later proves wrong calls the
// listener again, with Failed.
void IntegrityCheck::setListener(Listener listener) {
    std::unique_lock lock(mutex_);
    listener_ = listener;
    if (state_ == State::Pending)
        return;
    const State decided = state_;
    // Released first, so that the listener may call state() or problem() without a deadlock.
    lock.unlock();
    if (listener)
        listener(decided);
}

// Returns with the lock held; false means the stop came while the other run was still reading.
bool IntegrityCheck::waitForOtherRun(std::unique_lock<std::mutex>& lock, const std::stop_token& stop) {
    return changed_.wait(lock, stop, [this] { return !running_; });
}

IntegrityCheck::State IntegrityCheck::run(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    // A decided check answers at once, also while a confirmation reads the file.
    if (state_ != State::Pending || stop.stop_requested())
        return state_;
    // The run waited for may have decided the check, so the state is looked at again.
    if (!waitForOtherRun(lock, stop) || state_ != State::Pending)
        return state_;
    running_ = true;
    lock.unlock();

    std::string problem;
    const State result = check(problem, stop);
    endRun(result, problem, false);
    return result;
}

// Pending as decided means nothing new: state_ and problem_ stay, and the listener is not called.
// The waiting runs are woken in either case.
void IntegrityCheck::endRun(State decided, const std::string& problem, bool confirmed) {
    Listener listener;
    {
        std::lock_guard lock(mutex_);
        running_ = false;
        confirmed_ = confirmed_ || confirmed;
        if (decided != State::Pending) {
            state_ = decided;
            problem_ = problem;
            listener = listener_;
        }
    }
    changed_.notify_all();
    if (listener)
        listener(decided);
}

// Stays true after a confirmation that was stopped or found the file locked, so it can be tried
// again.
bool IntegrityCheck::confirmationDue() const {
    std::lock_guard lock(mutex_);
    return passedFromMemory_ && !confirmed_ && state_ == State::Passed;
}

// Ends only a confirmation under way, and does not wait for it; run() does not listen to this
// source.
void IntegrityCheck::giveWayToWrite() {
    std::lock_guard lock(mutex_);
    confirmationStop_.request_stop();
}

IntegrityCheck::State IntegrityCheck::confirmRemembered(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    if (!passedFromMemory_ || confirmed_ || state_ != State::Passed)
        return state_;
    // Pending here speaks of this confirmation only; state_ remains Passed.
    if (stop.stop_requested() || !waitForOtherRun(lock, stop))
        return State::Pending;
    if (confirmed_ || state_ != State::Passed)
        return state_;
    running_ = true;
    // A stop source stays stopped once asked, so without a new one an earlier write would end
    // every later confirmation.
    confirmationStop_ = std::stop_source();
    const std::stop_token givenWay = confirmationStop_.get_token();
    lock.unlock();

    // Either the owner's stop or a write ends the reading.
    std::stop_source both;
    // The callbacks are declared after the source they refer to, so they are destroyed before it.
    const std::stop_callback onStop(stop, [&both] { both.request_stop(); });
    const std::stop_callback onWrite(givenWay, [&both] { both.request_stop(); });
    std::string problem;
    State result = check(problem, both.get_token());
    // A file held by a writer (this organizer's own save, or another program) is not damaged: the
    // confirmation is simply asked again later.
    if (result == State::Failed && problem == kLockedProblem)
        result = State::Pending;

    // Only a failure changes what was decided; a whole file stays passed, as it was.
    endRun(result == State::Failed ? State::Failed : State::Pending, problem, result != State::Pending);
    // Passed is returned for a file found whole, although endRun() was given Pending.
    return result;
}

IntegrityCheck::State IntegrityCheck::check(std::string& problem, std::stop_token stop) {
    try {
        SQLite::Database db(file_.string(), SQLite::OPEN_READONLY, 5000);
        const StopOnToken stopping(db.getHandle(), stop);
        if (stop.stop_requested())
            return State::Pending;
        // One read transaction: the stamp remembered is that of the content checked.
        db.exec("BEGIN");
        // Joins the transaction just begun. Without a stamp the check still counts, but it is not
        // remembered.
        const std::optional<FileStamp> stamp = stampOf(db, file_);
        problem = wholeFileProblem(db);
        db.exec("COMMIT");
        if (!problem.empty()) {
            if (remembered_)
                remembered_->forget(file_);
            return State::Failed;
        }
        // A list that cannot be written costs no more than another full check next time, so the
        // result is ignored.
        if (remembered_ && stamp)
            remembered_->remember(file_, *stamp);
        return State::Passed;
    } catch (const SQLite::Exception& failure) {
        // A stop says nothing about the file, so the check stays undecided and the list is left as
        // it was.
        if ((failure.getErrorCode() & 0xff) == SQLITE_INTERRUPT || stop.stop_requested())
            return State::Pending;
        problem = describeCheckFailure(failure);
        if (remembered_)
            remembered_->forget(file_);
        return State::Failed;
    }
}

} // namespace store
