#pragma once

#include "store/Database.h"
#include "store/Schema.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace store {

// The lasting identity of a module's records (the UID a vCard or iCalendar file names them by), kept in a
// table of the organizer's own beside the four, so one transaction writes a record and its identity and a
// backup carries both. The table is made on first need; a file without it is an organizer file all the
// same, whose records simply have no identity yet. A record's identity goes with it when it is removed,
// and a new record never takes over the identity of a rowid used before.

inline constexpr std::string_view kRecordIdentityTable = "RecordIdentity";

// The statement that makes the table, as the file's schema then holds it, word for word: the schema check
// accepts a table of this name with this definition and no other.
std::string_view recordIdentityDefinition();

// Whether the file holds the table.
bool hasRecordIdentity(SQLite::Database& db);

// The identities of a module's records, by rowid; empty when the file has none.
std::unordered_map<std::int64_t, std::string> readIdentities(Connection& connection, Table table);

struct NewIdentity {
    std::int64_t rowid = 0;
    std::string uid;
};

// Keeps identities for records that have none, in one transaction that makes the table when the file has
// none yet; the write gate is asked first. Returns an empty text when all are kept, else the reason none
// is, as it reads in a sentence about the file ("it did not pass its check of the whole file").
std::string keepIdentities(Connection& connection, Table table, const std::vector<NewIdentity>& identities);

// Makes the table when the file has none; for a transaction the caller runs.
void makeRecordIdentity(SQLite::Database& db);

// The identity side of rows added to and removed from one module table, as statements of a transaction
// the caller runs. When the file has no table of identities (and none was made before) it does nothing.
class IdentityWrites {
public:
    IdentityWrites(SQLite::Database& db, Table table);
    // A new row: whatever identity an earlier row of that rowid left is dropped, and the uid (when not
    // empty) becomes its own, unless another record of the module holds that uid already.
    void added(std::int64_t rowid, const std::string& uid = {});
    void removed(std::int64_t rowid);

private:
    std::string table_;
    std::unique_ptr<SQLite::Statement> forget_;
    std::unique_ptr<SQLite::Statement> add_;
};

} // namespace store
