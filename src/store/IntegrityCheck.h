#pragma once

#include <SQLiteCpp/Database.h>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>

namespace store {

// What tells whether a database file is still the one that was checked: its size, its modification time
// and SQLite's file change counter, which every commit in rollback-journal mode increases.
struct FileStamp {
    std::uintmax_t size = 0;
    std::int64_t modified = 0;
    std::uint32_t changeCounter = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file an open connection reads, taken in a read transaction of its own (or of the
// caller's, when one is open) so that no commit falls between its parts. None when it cannot be read.
// The header is read through the connection's own file handle: opening and closing another handle on
// the file would drop the locks SQLite holds on it in this process.
std::optional<FileStamp> stampOf(SQLite::Database& db, const std::filesystem::path& file);

// The files whose whole-file check passed, remembered outside the databases in a small text file of
// the user's cache folder: one line per file, its stamp and its path. Safe to use from one thread at a
// time; two programs writing it at once leave one of their versions whole.
class CheckedFiles {
public:
    explicit CheckedFiles(std::filesystem::path listFile);

    // $XDG_CACHE_HOME/kestrova/checked-files, or ~/.cache/kestrova/checked-files when XDG_CACHE_HOME is
    // unset or not an absolute path; none without a home folder.
    static std::optional<std::filesystem::path> defaultLocation();

    const std::filesystem::path& listFile() const { return listFile_; }

    // Whether the file was remembered with exactly this stamp.
    bool holds(const std::filesystem::path& file, const FileStamp& stamp) const;
    // Remembers the file's stamp after a check that passed, in place of what was remembered for it.
    // False when the list cannot be written (the check then simply runs again next time).
    bool remember(const std::filesystem::path& file, const FileStamp& stamp);
    // Forgets the file, as after a check that failed.
    void forget(const std::filesystem::path& file);

private:
    std::filesystem::path listFile_;
};

// The whole-file check of SQLite (PRAGMA quick_check) on a connection: empty when the file is whole,
// else the problem in the words of the start-up message ("it is damaged").
std::string wholeFileProblem(SQLite::Database& db);

// The whole-file check of one database file, run on its own read-only connection so that any thread may
// run it while the window's thread goes on with the file's main connection. It runs at most once to a
// decision; a passing result is remembered in the checked-files list, and a file remembered there with
// the stamp it has when the check is made passes at once, so writes are admitted at once. Such a file is
// still read whole once, later, behind the window (confirmRemembered): damage that kept the stamp is
// found then, and the check turns Failed.
class IntegrityCheck {
public:
    enum class State { Pending, Passed, Failed };

    // A check that starts pending, or passed at once when the file is remembered with the stamp given.
    IntegrityCheck(std::filesystem::path file, std::shared_ptr<CheckedFiles> remembered,
                   std::optional<FileStamp> stampNow);
    IntegrityCheck(const IntegrityCheck&) = delete;
    IntegrityCheck& operator=(const IntegrityCheck&) = delete;

    // Runs the check here unless it is decided; while another thread runs it, waits for that run.
    // Returns the state afterwards: Pending only when stop was asked (before the run started, while it
    // waited or while it read: it then returns within milliseconds), or when the run waited for was
    // stopped. A later run with a token not stopped starts anew.
    State run(std::stop_token stop = {});

    // For a check passed from memory: reads the whole file once, as run() would have. A damaged file
    // turns the check Failed and the listener hears it; a whole one stays Passed. A write meanwhile
    // makes it give way (giveWayToWrite) and it answers Pending, to be asked again later; so does a
    // stop. Answers the state at once for any other check.
    State confirmRemembered(std::stop_token stop = {});
    // Whether confirmRemembered still has the file to read.
    bool confirmationDue() const;
    // Called before a write on the file's main connection: a confirmation reading the file stops, so
    // the write never waits for its read lock.
    void giveWayToWrite();

    State state() const;
    // True when the check passed because the file was remembered, without reading it.
    bool passedFromMemory() const;
    // The problem when it failed, in the words of the start-up message ("it is damaged").
    std::string problem() const;

    // Called each time the check is decided (Passed or Failed, and Failed after a confirmation), on the
    // thread that decided it; at once, on this thread, when it already is. Replaces an earlier listener.
    using Listener = std::function<void(State)>;
    void setListener(Listener listener);

private:
    // One reading of the whole file; Pending when stopped.
    State check(std::string& problem, std::stop_token stop);
    // Ends a run: a decision (anything but Pending) becomes the state and the listener hears it.
    void endRun(State decided, const std::string& problem, bool confirmed);
    // Waits while another thread reads; false when stop was asked meanwhile.
    bool waitForOtherRun(std::unique_lock<std::mutex>& lock, const std::stop_token& stop);

    const std::filesystem::path file_;
    const std::shared_ptr<CheckedFiles> remembered_;
    mutable std::mutex mutex_;
    std::condition_variable_any changed_;
    State state_ = State::Pending;
    bool passedFromMemory_ = false;
    bool confirmed_ = false;
    bool running_ = false;
    // Stops the confirmation in progress when a write comes.
    std::stop_source confirmationStop_;
    std::string problem_;
    Listener listener_;
};

} // namespace store
