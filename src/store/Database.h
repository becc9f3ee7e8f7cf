#pragma once

#include "store/Schema.h"

#include <SQLiteCpp/Database.h>
#include <array>
#include <filesystem>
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

// One open connection to a recognised organizer database file, shared by the record sources over it.
class Connection {
public:
    // Opens an existing file read-write (never creates it) when both the file and its folder can be
    // written, checks that it holds the four tables with their fields and nothing beyond them
    // (schemaBeyondOrganizer) and passes a quick integrity check, and only then sets the journal and
    // sync modes. The connection runs guarded (guardConnection). Throws DatabaseError naming the file
    // and the problem; the file is not written before it is recognised.
    static std::shared_ptr<Connection> open(const std::filesystem::path& file);

    SQLite::Database& db() { return *database_; }
    const std::filesystem::path& path() const { return path_; }

    // The table's name and its field names as the file spells them, in the order of tableFields().
    const std::string& table(Table table) const { return tables_[static_cast<int>(table)]; }
    const std::vector<std::string>& columns(Table table) const { return columns_[static_cast<int>(table)]; }

    // Index of a field within columns(table), matched without regard to letter case; -1 when absent.
    int fieldIndex(Table table, std::string_view field) const;

private:
    Connection(std::unique_ptr<SQLite::Database> database, std::filesystem::path path);

    std::unique_ptr<SQLite::Database> database_;
    std::filesystem::path path_;
    std::array<std::string, 4> tables_;
    std::array<std::vector<std::string>, 4> columns_;
};

// Opens the organizer database of a directory. On failure the connection is null and problem holds a
// message for the user that names the file and what is wrong.
struct OpenOutcome {
    std::shared_ptr<Connection> connection;
    std::string problem;
};
OpenOutcome openOrganizerDatabase(const std::filesystem::path& directory);

// Checks, without writing to it, whether a file is an organizer database (the four tables with their
// fields, nothing beyond them, and a passing quick integrity check). Returns an empty text when it is,
// else the problem.
std::string checkOrganizerFile(const std::filesystem::path& file);

// Quotes an identifier for SQL ("name", inner quotes doubled).
std::string quoteIdentifier(std::string_view name);

} // namespace store
