#pragma once

#include "store/BackgroundJob.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace store {

// Reads the rowids of one table, in order and up to a bound, on a thread of its own over its own
// read-only connection, so the thread that asked never reads the whole table.
//
// It reads in short slices, each a read transaction of its own, so a write on another connection waits
// for one slice at most. A rowid added or removed meanwhile may or may not be seen; the asker replays
// its own additions and removals over the result (see RecordSource).
class RowidReader {
public:
    // Starts reading `SELECT rowid FROM table WHERE rowid <= upTo`; none reads nothing. done is called
    // on the reading thread when the result is ready (or the read failed).
    RowidReader(std::filesystem::path file, std::string table, std::optional<std::int64_t> upTo,
                std::function<void()> done);
    // Stops the read as soon as SQLite can and waits for the thread.
    ~RowidReader() = default;
    RowidReader(const RowidReader&) = delete;
    RowidReader& operator=(const RowidReader&) = delete;

    bool finished() const;
    // Waits for the result; none when the read failed or was stopped.
    std::optional<std::vector<std::int64_t>> take();

private:
    std::mutex mutex_;
    std::optional<std::vector<std::int64_t>> result_;
    bool stopped_ = false;
    // Last, so it is stopped and waited for before the result goes.
    std::unique_ptr<BackgroundJob> job_;
};

} // namespace store
