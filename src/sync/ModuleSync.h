#pragma once

#include "formats/ModuleFields.h"
#include "store/Database.h"
#include "store/EditsInProgress.h"
#include "store/Schema.h"
#include "sync/Remote.h"
#include "sync/SyncProgress.h"

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace davsync {

// A record the sync added beside one the user keeps, because both sides changed it.
struct ConflictCopy {
    std::int64_t rowid = 0; // the copy, in the module's table
    std::string title;      // what the entry is called (a name, an event, the start of an entry)
};

// What one module's sync did, on this computer ("here") and on the server ("there").
struct ModuleSummary {
    store::Table table = store::Table::Phone;
    std::string collection; // the collection's path on the server
    int addedHere = 0, changedHere = 0, removedHere = 0;
    int addedThere = 0, changedThere = 0, removedThere = 0;
    std::vector<ConflictCopy> conflicts;
    std::vector<std::string> cameBack; // entries removed on one side and changed on the other, kept
    std::vector<std::string> skipped;  // server items not read, with the reason
    // Entries the server changed or removed that were being edited here: left as they are, for the next
    // sync to look at again.
    std::vector<std::string> leftWhileEdited;
    // A sync that would remove more than half of a side (or all of it) stops before it changes anything.
    bool stoppedForMassDelete = false;
    int wouldRemoveHere = 0, wouldRemoveThere = 0;
    std::string problem;        // why the sync of the module did not finish; empty when it did
    std::optional<Fault> fault; // the kind of that problem when the server or the way to it caused it
    bool finished() const { return problem.empty() && !stoppedForMassDelete; }
};

struct SyncOptions {
    bool allowMassDelete = false;
    std::stop_token stop;
    // Records being edited in the window, never written by the sync; none: no window edits.
    const store::EditsInProgress* edits = nullptr;
    ProgressListener progress;
};

// Brings a module and its collection to the same entries, both ways, from what both sides last agreed on
// (kept in the file's sync state). Nothing is overwritten unseen: an entry changed on both sides is kept
// twice, an entry removed on one side and changed on the other comes back. Server failures end the module's
// sync with the problem named; what was done up to then is kept on both sides, and the next sync goes on
// from there.
ModuleSummary syncModule(store::Connection& connection, store::Table table, RemoteCollection& remote,
                         const formats::Captions& captions, const SyncOptions& options);

} // namespace davsync
