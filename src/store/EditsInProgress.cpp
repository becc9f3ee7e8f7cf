/*
 * Counts the open edits of each record under one mutex, so a record begun twice stays in the map,
 * and counts as being edited, until it has been ended twice.
 */
#include "store/EditsInProgress.h"

namespace store {

void EditsInProgress::begin(Table table, std::int64_t rowid) {
    std::lock_guard lock(mutex_);
    ++edits_[{table, rowid}];
}

void EditsInProgress::end(Table table, std::int64_t rowid) {
    std::lock_guard lock(mutex_);
    const auto found = edits_.find({table, rowid});
    if (found != edits_.end() && --found->second <= 0)
        edits_.erase(found);
}

bool EditsInProgress::editing(Table table, std::int64_t rowid) const {
    std::lock_guard lock(mutex_);
    return editingLocked(table, rowid);
}

// Needs mutex_ held already, by editing() or by a Hold.
bool EditsInProgress::editingLocked(Table table, std::int64_t rowid) const {
    return edits_.count({table, rowid}) > 0;
}

} // namespace store
