#pragma once

#include "store/Database.h"
#include "store/EditsInProgress.h"
#include "store/SyncState.h"
#include "sync/CollectionInfo.h"
#include "sync/ModuleSync.h"
#include "sync/SyncProgress.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

namespace davsync {

// What a person asks of a sync. Without a server address the remembered account is used.
struct SyncRequest {
    std::string serverUrl;       // the server's root, a principal or a collection; empty: the remembered one
    std::string userName;        // empty: the remembered one
    std::string certificateFile; // a certificate to trust for this server; empty: the remembered one or none
    std::string password;        // kept in memory only
    std::map<store::Table, std::string> collections; // collection paths the person chose, by module
    bool allowMassDelete = false;
    // The modules to sync; the others are left as they are, their collections neither found nor made.
    std::set<store::Table> modules{store::Table::Phone, store::Table::Planner, store::Table::Journal};
    // Told on the sync's thread what it does, module by module.
    ProgressListener progress;
    // Records being edited in the window: the sync leaves them for the next one.
    std::shared_ptr<const store::EditsInProgress> edits;
};

struct SyncReport {
    std::vector<ModuleSummary> modules;
    std::string problem; // why the sync did not start or finish (no account, the server, the file)
    // The kind of the first failure of the server or the way to it, of the whole sync or of a module.
    std::optional<Fault> fault;
    // The certificate the server showed when it is not trusted, so a person can choose to trust it.
    ServerCertificate untrustedCertificate;
    bool finished() const;
};

// Syncs the three modules with the account: finds the collections the first time (making one named
// "Kestrova" for a module the account has none for), remembers the account (never the password), and
// brings each module and its collection to the same entries. Runs on a worker thread; the stop token ends
// it at the next safe point.
SyncReport synchronize(store::Connection& connection, const SyncRequest& request, std::stop_token stop = {});

// Whether a collection can hold a module: an address book the contacts, a calendar that takes events the
// appointments, one that takes journal entries the diary.
bool suits(store::Table table, const CollectionInfo& collection);

// Forgets the remembered account and the sync state of every module; the entries stay.
std::string forgetAccount(store::Connection& connection);

// The report as lines for a person: per module what came, what went, conflicts kept and what was skipped.
std::string reportText(const SyncReport& report);

} // namespace davsync
