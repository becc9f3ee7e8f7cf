/*
 * Reads and writes the table that ties a record's rowid to its lasting UID. Readers take a missing
 * table as "no identities", while keepIdentities makes it first and then writes through
 * IdentityWrites, all in one transaction. IdentityWrites itself opens no transaction, so its
 * caller's commit or rollback decides about the record and its identity together.
 */
#include "store/RecordIdentity.h"

#include "store/WriteFailure.h"

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

namespace store {

std::string_view recordIdentityDefinition() {
    // One identity per record and one record per identity within a module; sync state of its own keys on
    // (TableName, UID).
    return "CREATE TABLE RecordIdentity (TableName TEXT NOT NULL, RecordId INTEGER NOT NULL, "
           "UID TEXT NOT NULL, PRIMARY KEY (TableName, RecordId), UNIQUE (TableName, UID))";
}

bool hasRecordIdentity(SQLite::Database& db) {
    SQLite::Statement query(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    query.bind(1, std::string(kRecordIdentityTable));
    return query.executeStep();
}

// The map holds only rows stored for this module; a record without an identity is simply absent
// from it.
std::unordered_map<std::int64_t, std::string> readIdentities(Connection& connection, Table table) {
    std::unordered_map<std::int64_t, std::string> identities;
    if (!hasRecordIdentity(connection.db()))
        return identities;
    SQLite::Statement query(connection.db(), "SELECT RecordId, UID FROM RecordIdentity WHERE TableName = ?");
    query.bind(1, std::string(tableName(table)));
    while (query.executeStep())
        identities.emplace(query.getColumn(0).getInt64(), query.getColumn(1).getString());
    return identities;
}

void makeRecordIdentity(SQLite::Database& db) {
    if (!hasRecordIdentity(db))
        db.exec(std::string(recordIdentityDefinition()));
}

// The table is looked for once, here. Made later, it would go unnoticed and both statements would
// stay null, so makeRecordIdentity has to run before this object is built.
IdentityWrites::IdentityWrites(SQLite::Database& db, Table table) : table_(tableName(table)) {
    if (!hasRecordIdentity(db))
        return;
    forget_ = std::make_unique<SQLite::Statement>(
        db, "DELETE FROM RecordIdentity WHERE TableName = ? AND RecordId = ?");
    add_ = std::make_unique<SQLite::Statement>(
        db, "INSERT OR IGNORE INTO RecordIdentity (TableName, RecordId, UID) VALUES (?, ?, ?)");
}

void IdentityWrites::removed(std::int64_t rowid) {
    if (!forget_)
        return;
    forget_->bind(1, table_);
    forget_->bind(2, static_cast<int64_t>(rowid));
    forget_->exec();
    forget_->reset();
}

// With an empty uid this only clears the rowid. A uid another record of the module holds is passed
// over by INSERT OR IGNORE, and the new row stays without one.
void IdentityWrites::added(std::int64_t rowid, const std::string& uid) {
    // SQLite may give a new row the rowid of one removed by a program that knows nothing of identities.
    removed(rowid);
    if (!add_ || uid.empty())
        return;
    add_->bind(1, table_);
    add_->bind(2, static_cast<int64_t>(rowid));
    add_->bind(3, uid);
    add_->exec();
    add_->reset();
}

// An empty list returns before the write gate and makes no table. A failure at any identity leaves
// the transaction uncommitted, so its destructor undoes the earlier ones and a table just made.
std::string keepIdentities(Connection& connection, Table table, const std::vector<NewIdentity>& identities) {
    if (identities.empty())
        return {};
    if (!connection.admitWrite())
        return "it did not pass its check of the whole file";
    try {
        SQLite::Transaction transaction(connection.db());
        try {
            makeRecordIdentity(connection.db());
            IdentityWrites writes(connection.db(), table);
            for (const NewIdentity& identity : identities)
                writes.added(identity.rowid, identity.uid);
            transaction.commit();
        } catch (const SQLite::Exception& failure) {
            // The reason before the rollback runs a statement of its own.
            return inSentence(failureReason(failure, connection.db()));
        }
    } catch (const SQLite::Exception& failure) {
        return inSentence(failureReason(failure, connection.db()));
    }
    return {};
}

} // namespace store
