/*
 * Finds, recognises and opens the organizer database file. The ways to open a connection all end
 * in openChecked(), which goes from cheap checks of the file to its tables and then, if asked, to
 * its whole content, and turns what fails into a DatabaseError. checkOrganizerFile() shares the
 * table and content checks on a read-only connection of its own. Problems travel as sentence
 * fragments such as "it is damaged", which problemSentence() completes with the file's name.
 */
#include "store/Database.h"

#include "store/ConnectionGuard.h"
#include "store/IntegrityCheck.h"
#include "store/SchemaCheck.h"
#include "store/WriteAccess.h"
#include "store/WriteFailure.h"

#include <SQLiteCpp/Statement.h>
#include <algorithm>
#include <sqlite3.h>

namespace store {
namespace fs = std::filesystem;

// Doubling keeps an inner quote from ending the identifier early: a"b becomes "a""b".
std::string quoteIdentifier(std::string_view name) {
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

fs::path resolveDatabasePath(const fs::path& directory) {
    const fs::path exact = directory / kDatabaseFileName;
    std::error_code error;
    if (fs::exists(exact, error))
        return exact;
    std::vector<fs::path> matches;
    // With the error code given, a directory that cannot be opened yields no entries, so the exact
    // path is returned and the failure shows up when that file is opened.
    for (const auto& entry : fs::directory_iterator(directory, error)) {
        if (equalsIgnoringCase(entry.path().filename().string(), kDatabaseFileName))
            matches.push_back(entry.path());
    }
    // Paths compare by character value, so KESTROVA.MDB is taken before kestrova.mdb when both are
    // there.
    if (matches.empty())
        return exact;
    // Directory order is arbitrary; the sorted first keeps the choice stable between starts.
    return *std::min_element(matches.begin(), matches.end());
}

namespace {

// Each text has to read on after "cannot be used: " and carries no full stop, because
// problemSentence() adds it.
std::string describe(const SQLite::Exception& error) {
    switch (error.getErrorCode()) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "it is locked by another program";
    case SQLITE_NOTADB:
        return "it is not an organizer database file";
    case SQLITE_CORRUPT:
        return "it is damaged";
    case SQLITE_CANTOPEN:
        return "it cannot be opened";
    case SQLITE_PERM:
    case SQLITE_READONLY:
        return "it is read-only";
    case SQLITE_IOERR:
        return "it cannot be read";
    default:
        return error.what();
    }
}

// Returns the first problem found, or an empty text. The two arrays are filled table by table and
// may be null when only the verdict matters; after a problem they can be half filled, so they
// count only when the result is empty.
std::string missingPart(SQLite::Database& db, std::array<std::string, 4>* tables,
                        std::array<std::vector<std::string>, 4>* columns) {
    for (Table table : kAllTables) {
        // Table and field names match without regard to letter case, so collect what the file spells.
        std::string actualTable;
        SQLite::Statement tablesQuery(db, "SELECT name FROM sqlite_master WHERE type='table'");
        while (tablesQuery.executeStep()) {
            std::string name = tablesQuery.getColumn(0).getString();
            if (equalsIgnoringCase(name, tableName(table)))
                actualTable = name;
        }
        if (actualTable.empty())
            return "the table " + std::string(tableName(table)) + " is missing";
        std::vector<std::string> present;
        // table_xinfo: a computed field counts as present, so the schema check can name it.
        SQLite::Statement info(db, "PRAGMA table_xinfo(" + quoteIdentifier(actualTable) + ")");
        while (info.executeStep())
            present.push_back(info.getColumn(1).getString());
        std::vector<std::string> actualColumns;
        // Walks the expected fields, not the file's columns, so the collected names stand in the
        // order of tableFields() even if the file orders its columns differently.
        for (const std::string& field : tableFields(table)) {
            auto found = std::find_if(present.begin(), present.end(), [&](const std::string& name) {
                return equalsIgnoringCase(name, field);
            });
            if (found == present.end())
                return "the field " + field + " of the table " + std::string(tableName(table)) +
                       " is missing";
            actualColumns.push_back(*found);
        }
        if (tables)
            (*tables)[static_cast<int>(table)] = actualTable;
        if (columns)
            (*columns)[static_cast<int>(table)] = actualColumns;
    }
    // Asked last, so a missing table or field is reported in preference to something extra.
    if (std::string beyond = schemaBeyondOrganizer(db); !beyond.empty())
        return beyond;
    return {};
}

} // namespace

std::string problemSentence(const fs::path& file, const std::string& problem) {
    return "The organizer database file \"" + file.string() + "\" cannot be used: " + problem + ".";
}

Connection::Connection(std::unique_ptr<SQLite::Database> database, fs::path path)
    : database_(std::move(database)), path_(std::move(path)) {}

std::shared_ptr<Connection> Connection::open(const fs::path& file) {
    return open(file, WholeFileCheck::BeforeOpening);
}

std::shared_ptr<Connection> Connection::open(const fs::path& file, WholeFileCheck when,
                                             std::shared_ptr<CheckedFiles> remembered) {
    return openChecked(file, when, std::move(remembered), Reading::Whole);
}

std::shared_ptr<Connection> Connection::openBeside(const Connection& checked) {
    // Held and Closed are both refused, since the new connection skips the whole-file read and
    // relies on the result of the first one.
    if (checked.writeGate() != WriteGate::Open)
        throw DatabaseError(problemSentence(checked.path(), "it has not passed its check yet"));
    return openChecked(checked.path(), WholeFileCheck::BeforeOpening, nullptr, Reading::TablesOnly);
}

std::shared_ptr<Connection> Connection::openChecked(const fs::path& file, WholeFileCheck when,
                                                    std::shared_ptr<CheckedFiles> remembered,
                                                    Reading reading) {
    // These two checks look at the file before SQLite opens it, so their problems get their own
    // words and not a general SQLite error.
    if (std::string problem = notARegularFileProblem(file); !problem.empty())
        throw DatabaseError(problemSentence(file, problem));
    if (std::string problem = writeAccessProblem(file); !problem.empty())
        throw DatabaseError(problemSentence(file, problem));
    try {
        auto database = std::make_unique<SQLite::Database>(file.string(), SQLite::OPEN_READWRITE, 2000);
        // Comes before the first query, so the file's schema is read with the guard already in
        // force.
        guardConnection(*database);
        // SQLite may fall back to read-only although read-write was asked for, and reports no
        // error when it does.
        if (sqlite3_db_readonly(database->getHandle(), "main") == 1)
            throw DatabaseError(problemSentence(file, "it is read-only"));
        // The constructor is private, which rules out std::make_shared.
        std::shared_ptr<Connection> connection(new Connection(std::move(database), file));
        std::string missing = missingPart(connection->db(), &connection->tables_, &connection->columns_);
        // The long read of the whole file is done only when the tables are right, and is left out
        // for a deferred check and for openBeside().
        if (missing.empty() && when == WholeFileCheck::BeforeOpening && reading == Reading::Whole)
            missing = wholeFileProblem(connection->db());
        if (!missing.empty())
            throw DatabaseError(problemSentence(file, missing));
        if (when == WholeFileCheck::Deferred) {
            connection->deferWholeFileCheck(std::move(remembered));
            return connection;
        }
        // Recognised: from here on the file may be written.
        connection->db().exec("PRAGMA journal_mode=DELETE");
        connection->db().exec("PRAGMA synchronous=FULL");
        return connection;
    } catch (const SQLite::Exception& failure) {
        // Covers the whole sequence, because SQLite often notices only at the first read that a
        // file is locked or no database. The DatabaseErrors thrown above are of another type and
        // pass through unchanged.
        throw DatabaseError(problemSentence(file, describe(failure)));
    }
}

// The result is a position in columns(table), not the column's position in the file. For a file
// that spells the field PHONE, asking for phone finds it.
int Connection::fieldIndex(Table table, std::string_view field) const {
    const auto& names = columns(table);
    for (size_t i = 0; i < names.size(); ++i)
        if (equalsIgnoringCase(names[i], field))
            return static_cast<int>(i);
    return -1;
}

OpenOutcome openOrganizerDatabase(const fs::path& directory, WholeFileCheck when,
                                  std::shared_ptr<CheckedFiles> remembered) {
    const fs::path file = resolveDatabasePath(directory);
    try {
        return {Connection::open(file, when, std::move(remembered)), {}};
    } catch (const DatabaseError& failure) {
        // Only DatabaseError becomes a problem text; other exceptions, such as lack of memory, go
        // on to the caller.
        return {nullptr, failure.what()};
    }
}

// Asks for no write access, so a file in a read-only folder can be judged too. The result is the
// bare fragment without the file's name, ready for problemSentence().
std::string checkOrganizerFile(const fs::path& file) {
    if (std::string problem = notARegularFileProblem(file); !problem.empty())
        return problem;
    try {
        SQLite::Database db(file.string(), SQLite::OPEN_READONLY, 2000);
        guardConnection(db);
        std::string problem = missingPart(db, nullptr, nullptr);
        return problem.empty() ? wholeFileProblem(db) : problem;
    } catch (const SQLite::Exception& failure) {
        return describe(failure);
    }
}

} // namespace store
