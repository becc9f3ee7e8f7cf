#pragma once

#include "store/Schema.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

namespace store {

// The records the window is changing right now, shared with work on other connections to the same file
// (a sync) so that such work never writes over a record being edited. Safe to use from any thread.
//
// A writer closes the race with the window by keeping a Hold from its look until its write is committed:
// an edit cannot begin in between, and the window, once it has begun one, reads the record again from
// the file, so it never edits a version the writer replaced a moment before.
class EditsInProgress {
public:
    // The record is being edited from now on; the same record may be begun more than once.
    void begin(Table table, std::int64_t rowid);
    // One edit of the record ended.
    void end(Table table, std::int64_t rowid);
    bool editing(Table table, std::int64_t rowid) const;

    // While it lives no edit begins or ends.
    class Hold {
    public:
        explicit Hold(const EditsInProgress& edits) : edits_(edits), lock_(edits.mutex_) {}
        bool editing(Table table, std::int64_t rowid) const { return edits_.editingLocked(table, rowid); }

    private:
        const EditsInProgress& edits_;
        std::unique_lock<std::mutex> lock_;
    };

private:
    bool editingLocked(Table table, std::int64_t rowid) const;

    mutable std::mutex mutex_;
    std::map<std::pair<Table, std::int64_t>, int> edits_; // how many edits of each record are open
};

} // namespace store
