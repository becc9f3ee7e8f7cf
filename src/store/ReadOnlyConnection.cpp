#include "store/ReadOnlyConnection.h"

#include "store/ConnectionGuard.h"

#include <algorithm>
#include <chrono>
#include <sqlite3.h>
#include <thread>

namespace store {
namespace {

constexpr auto kLockPause = std::chrono::milliseconds(2);
// About as long as the main connection waits for a lock.
constexpr int kLockPauses = 1000;

int waitForLock(void* connection, int timesWaited) {
    if (!static_cast<const ReadOnlyConnection*>(connection)->keepWaiting(timesWaited))
        return 0;
    std::this_thread::sleep_for(kLockPause);
    return 1;
}

// SQLite's program steps between two looks at stopAsked: well under a millisecond of work.
constexpr int kStepsBetweenLooks = 1000;

int stopIfAsked(void* connection) {
    return static_cast<const ReadOnlyConnection*>(connection)->stopAsked() ? 1 : 0;
}

} // namespace

FileLayout FileLayout::of(const Connection& connection) {
    FileLayout layout;
    layout.file = connection.path();
    for (Table table : kAllTables) {
        layout.tables[static_cast<int>(table)] = connection.table(table);
        layout.columns[static_cast<int>(table)] = connection.columns(table);
    }
    return layout;
}

int FileLayout::fieldIndex(Table table, std::string_view field) const {
    const auto& names = columns[static_cast<int>(table)];
    const auto found = std::find_if(names.begin(), names.end(), [field](const std::string& name) {
        return equalsIgnoringCase(name, field);
    });
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

ReadOnlyConnection::ReadOnlyConnection(FileLayout layout, StopAsked stopAsked)
    : layout_(std::move(layout)), stopAsked_(std::move(stopAsked)) {
    try {
        // One thread uses the connection at a time, so SQLite need not lock it at every call (a scan
        // makes two calls per field of every record).
        database_ = std::make_unique<SQLite::Database>(layout_.file.string(),
                                                       SQLite::OPEN_READONLY | SQLite::OPEN_NOMUTEX);
        guardConnection(*database_);
        database_->exec("PRAGMA query_only=1");
        sqlite3_busy_handler(database_->getHandle(), &waitForLock, this);
        // A long statement (a sort, a read of a big table) ends soon after the stop, not at its end.
        if (stopAsked_)
            sqlite3_progress_handler(database_->getHandle(), kStepsBetweenLooks, &stopIfAsked, this);
    } catch (const SQLite::Exception& failure) {
        throw DatabaseError(problemSentence(layout_.file, failure.what()));
    }
}

ReadOnlyConnection::~ReadOnlyConnection() {
    // The handler points at this object; the connection closes after it is gone.
    if (database_) {
        sqlite3_busy_handler(database_->getHandle(), nullptr, nullptr);
        sqlite3_progress_handler(database_->getHandle(), 0, nullptr, nullptr);
    }
}

bool ReadOnlyConnection::stopAsked() const {
    return stopAsked_ && stopAsked_();
}

bool ReadOnlyConnection::keepWaiting(int timesWaited) const {
    if (stopAsked())
        return false;
    return timesWaited < kLockPauses;
}

} // namespace store
