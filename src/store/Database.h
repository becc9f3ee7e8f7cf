#pragma once

#include "store/Schema.h"

#include <SQLiteCpp/Database.h>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace store {

inline constexpr const char* kDatabaseFileName = "Kestrova.mdb";

// The organizer database in a directory: "Kestrova.mdb" when it exists, otherwise the first file
// whose name matches it without regard to letter case, otherwise "Kestrova.mdb" (which does not exist).
std::filesystem::path resolveDatabasePath(const std::filesystem::path& directory);

// A failure to open or recognise a database file; what() is a sentence for the user.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CheckedFiles;
class IntegrityCheck;

// When the whole-file check (PRAGMA quick_check) runs: before the connection is handed out, or later,
// while writes wait for it (Connection::admitWrite).
enum class WholeFileCheck { BeforeOpening, Deferred };

// One open connection to a recognised organizer database file, shared by the record sources over it.
class Connection {
public:
    // Opens an existing file read-write (never creates it) when both the file and its folder can be
    // written, checks that it holds the four tables with their fields and nothing beyond them
    // (schemaBeyondOrganizer) and passes a quick integrity check, and only then sets the journal and
    // sync modes. The connection runs guarded (guardConnection). Throws DatabaseError naming the file
    // and the problem; the file is not written before it is recognised.
    static std::shared_ptr<Connection> open(const std::filesystem::path& file);
    // The same, or with the whole-file check deferred: the tables and fields are still checked before
    // the connection is handed out, but the file is read whole only by pendingCheck(), which any thread
    // may run, and no write reaches the file before that check has passed. A file remembered in the
    // checked-files list with the size, modification time and change counter it has now passes at once.
    static std::shared_ptr<Connection> open(const std::filesystem::path& file, WholeFileCheck when,
                                            std::shared_ptr<CheckedFiles> remembered = nullptr);

    // Another connection to the file of one whose whole-file check has passed, for work on a thread of its
    // own (a sync): the tables and fields are checked again, the file is not read whole again. Throws
    // DatabaseError naming the file and the problem, also when the checked connection may not write.
    static std::shared_ptr<Connection> openBeside(const Connection& checked);

    SQLite::Database& db() { return *database_; }
    const std::filesystem::path& path() const { return path_; }

    // The table's name and its field names as the file spells them, in the order of tableFields().
    const std::string& table(Table table) const { return tables_[static_cast<int>(table)]; }
    const std::vector<std::string>& columns(Table table) const { return columns_[static_cast<int>(table)]; }

    // Index of a field within columns(table), matched without regard to letter case; -1 when absent.
    int fieldIndex(Table table, std::string_view field) const;

    // The write gate. Every store function asks admitWrite() before it writes: it holds the write until
    // the deferred whole-file check has decided (running the check on this thread when no other thread
    // runs it) and answers whether the file may be written. A file that failed the check is never
    // written through this connection; nor, from then on, is a file remembered as checked whose
    // confirmation behind the window found it damaged. Until the check passes the connection is also
    // query-only inside SQLite, so a write that did not ask fails rather than reaching the file. Call it on
    // the thread that uses the connection.
    enum class WriteGate { Open, Held, Closed };
    WriteGate writeGate() const;
    bool admitWrite();
    // Called by admitWrite, on the connection's thread, while the deferred check is still pending and
    // before admitWrite runs it (or waits for the thread that runs it): it may wait for the check to be
    // decided in its own way, so a window keeps painting. None: admitWrite waits as it is.
    void setCheckWait(std::function<void()> wait);
    // Why admitWrite() refused, as a sentence for the user that names the file: the start-up message's
    // words when the whole-file check failed.
    std::string refusedWriteProblem() const;
    // The deferred whole-file check; null when the file was checked before opening.
    const std::shared_ptr<IntegrityCheck>& pendingCheck() const { return check_; }

    // Counts the rows added to or removed from a table through this connection, so a record source can
    // tell whether anything but itself changed the table's rows. Every store function that inserts or
    // deletes rows notes it.
    void noteRowsAddedOrRemoved(Table table) { ++rowsAddedOrRemoved_[static_cast<int>(table)]; }
    std::uint64_t rowsAddedOrRemoved(Table table) const {
        return rowsAddedOrRemoved_[static_cast<int>(table)];
    }

private:
    Connection(std::unique_ptr<SQLite::Database> database, std::filesystem::path path);
    enum class Reading { Whole, TablesOnly };
    static std::shared_ptr<Connection> openChecked(const std::filesystem::path& file, WholeFileCheck when,
                                                   std::shared_ptr<CheckedFiles> remembered, Reading reading);
    // Makes the connection query-only and sets up the check that opens it for writing.
    void deferWholeFileCheck(std::shared_ptr<CheckedFiles> remembered);
    // Turns the connection writable once the check passed; false when SQLite refuses.
    bool openForWriting();
    // Query-only again, after a confirmation of a remembered file found it damaged.
    void closeForWriting();

    std::unique_ptr<SQLite::Database> database_;
    std::filesystem::path path_;
    std::array<std::string, 4> tables_;
    std::array<std::vector<std::string>, 4> columns_;
    std::shared_ptr<IntegrityCheck> check_;
    bool writable_ = true;
    std::function<void()> checkWait_;
    std::array<std::uint64_t, 4> rowsAddedOrRemoved_{};
};

// Opens the organizer database of a directory. On failure the connection is null and problem holds a
// message for the user that names the file and what is wrong.
struct OpenOutcome {
    std::shared_ptr<Connection> connection;
    std::string problem;
};
OpenOutcome openOrganizerDatabase(const std::filesystem::path& directory,
                                  WholeFileCheck when = WholeFileCheck::BeforeOpening,
                                  std::shared_ptr<CheckedFiles> remembered = nullptr);

// Checks, without writing to it, whether a file is an organizer database (the four tables with their
// fields, nothing beyond them, and a passing quick integrity check). Returns an empty text when it is,
// else the problem.
std::string checkOrganizerFile(const std::filesystem::path& file);

// The start-up message for a file that cannot be used: it names the file and the problem.
std::string problemSentence(const std::filesystem::path& file, const std::string& problem);

// Quotes an identifier for SQL ("name", inner quotes doubled).
std::string quoteIdentifier(std::string_view name);

} // namespace store
