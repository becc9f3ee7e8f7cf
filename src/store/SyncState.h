#pragma once

#include "store/Database.h"
#include "store/Schema.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace store {

// What the organizer remembers of a sync with a CardDAV/CalDAV account: the account (never its password),
// each module's collection and sync token, and per server item the record it stands for, its etag and the
// content both sides last agreed on. Tables of the organizer's own beside the four, made on first need, so a
// record and its sync state change in one transaction and a backup carries both.

// The statements that make the tables, word for word as the schema check accepts them.
struct OwnTable {
    std::string_view name;
    std::string_view definition;
    int keyIndexes; // indexes SQLite makes for the key and unique rules (sqlite_autoindex_NAME_1...)
};
const std::vector<OwnTable>& syncTables();

struct SyncAccount {
    std::string serverUrl;
    std::string userName;
    std::string certificateFile; // a certificate the user trusts for this server; empty: the system's
};

struct SyncCollection {
    Table table = Table::Phone;
    std::string path;      // absolute path of the collection on the server
    std::string syncToken; // empty before the first complete listing
    // The collection's ctag as a sync read it before a listing that named no change since the token, when
    // that sync changed nothing there either: while the server answers the same ctag, nothing there needs
    // listing. Empty otherwise.
    std::string quietTag;
    // The last sync wrote to the collection, so the next listing names those writes and cannot find it
    // quiet.
    bool wroteLast = false;
    bool operator==(const SyncCollection&) const = default;
};

// One server item as both sides last agreed on it. recordId 0: an item of the collection that holds no
// entry of this module (a task, another module's entry), remembered so it is not fetched again.
struct SyncItem {
    Table table = Table::Phone;
    std::string href;
    std::string uid;
    std::int64_t recordId = 0;
    std::string etag;
    std::string hash;       // of the record's texts as agreed
    std::string serverText; // the item as the server last gave or took it, so what we do not map is kept
    // The hash of a version on its way to the server, kept before it is sent: a sync ended before it heard
    // the answer finds out next time whether the server took it. Empty when nothing is being sent.
    std::string sending;
};

// The account and choices the person set up for syncing, as the file holds them (what the sync window
// makes of them lives above the store).
struct SyncChoiceRow {
    std::string serverUrl;
    std::string userName;
    std::string modules;                    // table names separated by commas
    std::array<std::string, 3> collections; // Phone, Planner, Journal; empty: found at the sync
    int everyMinutes = 0;
    bool atStartAndEnd = false;
};

bool hasSyncState(SQLite::Database& db);
std::optional<SyncChoiceRow> readSyncChoice(Connection& connection);
std::optional<SyncAccount> readSyncAccount(Connection& connection);
std::optional<SyncCollection> readSyncCollection(Connection& connection, Table table);
// Left out, an item's serverText reads empty: a sync needs it only for the few items it sends.
enum class ServerTexts { Read, LeftOut };
std::vector<SyncItem> readSyncItems(Connection& connection, Table table,
                                    ServerTexts serverTexts = ServerTexts::Read);
// The server text of one item; empty when there is no such item.
std::string readServerText(Connection& connection, Table table, const std::string& href);

// A module's records with their rowids and identities, for a sync to compare.
struct StoredRecord {
    std::int64_t rowid = 0;
    std::string uid;                // empty when the record has no identity yet
    std::vector<std::string> texts; // in the order of the module's fields
};
std::vector<StoredRecord> readModuleRecords(Connection& connection, Table table);

// The changes of one step of a sync, written in one transaction: records added, changed or removed and the
// sync state that goes with them, all or nothing. The write gate is asked when the step begins.
class SyncWrite {
public:
    // Throws DatabaseError with the reason when the file may not be written.
    explicit SyncWrite(Connection& connection);
    ~SyncWrite();

    void setAccount(const SyncAccount& account);
    void setCollection(const SyncCollection& collection);
    void setChoice(const SyncChoiceRow& choice);
    // Returns the new record's rowid; its identity is uid (unless another record of the module has it).
    std::int64_t addRecord(Table table, const std::vector<std::string>& texts, const std::string& uid);
    void changeRecord(Table table, std::int64_t rowid, const std::vector<std::string>& texts);
    void removeRecord(Table table, std::int64_t rowid);
    void setIdentity(Table table, std::int64_t rowid, const std::string& uid);
    // The record's texts as the file holds them inside this step (another program may have changed them
    // since they were read); none when the record is gone.
    std::optional<std::vector<std::string>> record(Table table, std::int64_t rowid);
    void putItem(const SyncItem& item);
    void dropItem(Table table, const std::string& href);
    // Forgets the account and every module's sync state; the records stay.
    void forgetAll();

    // Throws DatabaseError with the system's reason when the file cannot be written.
    void commit();

private:
    Connection& connection_;
    std::unique_ptr<SQLite::Transaction> transaction_;
};

} // namespace store
