#pragma once

#include "store/Database.h"
#include "store/Schema.h"

#include <map>
#include <set>
#include <string>

namespace davsync {

// What the person chose for syncing in the account window, kept in the organizer file (never the
// password): the account to sync with, which modules, the collection of each module when one was picked
// from those found, and when the organizer syncs on its own.
struct SyncChoices {
    std::string serverUrl; // empty: no account set up
    std::string userName;
    std::set<store::Table> modules{store::Table::Phone, store::Table::Planner, store::Table::Journal};
    std::map<store::Table, std::string> collections; // by module; a module left out: found at the sync
    int everyMinutes = 0;                            // 0: no sync on a timer
    bool atStartAndEnd = false;                      // sync when the organizer starts and when it ends
    bool operator==(const SyncChoices&) const = default;
    bool hasAccount() const { return !serverUrl.empty(); }
};

// The choices the file holds; the defaults (no account) when it holds none.
SyncChoices readSyncChoices(store::Connection& connection);
// Stores the choices; an empty text when they were written, else why not (the system's reason).
std::string writeSyncChoices(store::Connection& connection, const SyncChoices& choices);

} // namespace davsync
