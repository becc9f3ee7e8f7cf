#pragma once

#include "store/Database.h"
#include "store/Schema.h"

#include <SQLiteCpp/Database.h>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace store {

// How a recognised organizer file spells its tables and fields, as the main connection found them, so
// that another connection to the same file needs not recognise it again. Plain data: it may be copied
// to another thread.
struct FileLayout {
    std::filesystem::path file;
    std::array<std::string, 4> tables;
    std::array<std::vector<std::string>, 4> columns;

    static FileLayout of(const Connection& connection);

    // Index of a field within columns[table], without regard to letter case; -1 when absent.
    int fieldIndex(Table table, std::string_view field) const;
};

// A connection of its own that only reads a file the main connection has recognised: for long reads on
// another thread, which then never share a connection (or its locks) with the window's thread. It is
// used by one thread at a time (it may be made on one thread and handed to another); only stopAsked
// is asked from the thread that uses it.
//
// It opens the file with SQLITE_OPEN_READONLY (never creating it), guarded as the main connection is
// (guardConnection) and query-only, so no statement sent through it can change the file.
class ReadOnlyConnection {
public:
    // Called while SQLite waits for a lock another connection holds (a save being committed), and every
    // few thousand steps of a statement: true gives up waiting at once and ends the statement with
    // SQLITE_INTERRUPT. Any thread may make it true; it is asked on the reading thread.
    using StopAsked = std::function<bool()>;

    // Throws DatabaseError naming the file and the problem when it cannot be opened for reading.
    explicit ReadOnlyConnection(FileLayout layout, StopAsked stopAsked = {});
    ~ReadOnlyConnection();
    ReadOnlyConnection(const ReadOnlyConnection&) = delete;
    ReadOnlyConnection& operator=(const ReadOnlyConnection&) = delete;

    const FileLayout& layout() const { return layout_; }
    SQLite::Database& db() { return *database_; }

    // Whether waiting for a lock should go on: false once stopAsked says so or after the patience a
    // save is given elsewhere (a few seconds).
    bool keepWaiting(int timesWaited) const;
    bool stopAsked() const;

private:
    FileLayout layout_;
    StopAsked stopAsked_;
    std::unique_ptr<SQLite::Database> database_;
};

} // namespace store
