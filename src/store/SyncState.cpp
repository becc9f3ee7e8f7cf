/*
 * Keeps what a sync has to remember in five tables inside the organizer's own file, and reads and
 * changes the module records along with it. The free functions read without opening a transaction;
 * where a sync table is absent they report that nothing is stored, and SQLite's exceptions pass
 * through them. Changes go through SyncWrite: its constructor opens one transaction and makes the
 * absent tables, its methods are steps inside that transaction, and commit() must come last to
 * keep them. Record texts travel as lists in the order of the module's field catalogue, for
 * reading and writing alike.
 */
#include "store/SyncState.h"

#include "store/Fields.h"
#include "store/RecordIdentity.h"
#include "store/Scan.h"
#include "store/WriteFailure.h"

namespace store {
namespace {

// The CHECK on Id allows a single row, which setAccount replaces whole. Changing this text affects
// only files that do not have the table yet, because makeSyncTables leaves existing tables alone.
constexpr std::string_view kAccountDefinition =
    "CREATE TABLE SyncAccount (Id INTEGER PRIMARY KEY CHECK (Id = 1), ServerUrl TEXT NOT NULL, "
    "UserName TEXT NOT NULL, CertificateFile TEXT NOT NULL)";
// One row for each organizer table, keyed by the name that tableName gives.
constexpr std::string_view kCollectionDefinition =
    "CREATE TABLE SyncCollection (TableName TEXT NOT NULL PRIMARY KEY, Path TEXT NOT NULL, "
    "SyncToken TEXT NOT NULL)";
// What a sync learned of a collection beyond its token, in a table of its own so that files whose
// SyncCollection was made before keep their exact schema.
constexpr std::string_view kCollectionTagDefinition =
    "CREATE TABLE SyncCollectionTag (TableName TEXT NOT NULL PRIMARY KEY, CTag TEXT NOT NULL, "
    "WroteLast INTEGER NOT NULL)";
// The key is the pair of table and Href, so the same Href may occur under two tables, and putItem
// replaces the row that has both. RecordId holds the rowid of the organizer record; the schema
// does not force it to be unique.
constexpr std::string_view kItemDefinition =
    "CREATE TABLE SyncItem (TableName TEXT NOT NULL, Href TEXT NOT NULL, UID TEXT NOT NULL, "
    "RecordId INTEGER NOT NULL, ETag TEXT NOT NULL, Hash TEXT NOT NULL, ServerText TEXT NOT NULL, "
    "Sending TEXT NOT NULL, PRIMARY KEY (TableName, Href))";
// A single row like SyncAccount, but a table apart from it: forgetAll empties the account and
// leaves this choice in place.
constexpr std::string_view kChoiceDefinition =
    "CREATE TABLE SyncChoice (Id INTEGER PRIMARY KEY CHECK (Id = 1), ServerUrl TEXT NOT NULL, "
    "UserName TEXT NOT NULL, Modules TEXT NOT NULL, PhoneCollection TEXT NOT NULL, "
    "PlannerCollection TEXT NOT NULL, JournalCollection TEXT NOT NULL, EveryMinutes INTEGER NOT NULL, "
    "AtStartAndEnd INTEGER NOT NULL)";

// Only real tables count, not a view or index of that name. The comparison is exact in letter
// case, so callers pass the spelling used in the definitions.
bool hasTable(SQLite::Database& db, std::string_view name) {
    SQLite::Statement query(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    query.bind(1, std::string(name));
    return query.executeStep();
}

// Each table is checked for itself, so a file that has the other four but no SyncCollectionTag
// gains just that one. Called inside SyncWrite's transaction, so the new tables vanish again if it
// is not committed.
void makeSyncTables(SQLite::Database& db) {
    for (const OwnTable& table : syncTables())
        if (!hasTable(db, table.name))
            db.exec(std::string(table.definition));
}

// Statements of a step fail as SQLite exceptions; callers above the store see the reason as a sentence.
template <typename Work> auto reasoned(Connection& connection, Work work) {
    try {
        // Returning the call's result also works when the work returns nothing, which is why the
        // void setters below can say "return reasoned(...)".
        return work();
    } catch (const SQLite::Exception& failure) {
        throw DatabaseError(inSentence(failureReason(failure, connection.db())));
    }
}

// Same catalogue and same order as quotedColumns, so the texts readModuleRecords delivers can be
// handed to addRecord or changeRecord position by position.
std::vector<std::string> fieldNames(Table table) {
    std::vector<std::string> names;
    for (const FieldInfo& field : moduleFields(table))
        names.emplace_back(field.name);
    return names;
}

// The module's fields as the file spells them, quoted, in the order of the catalogue.
std::vector<std::string> quotedColumns(Connection& connection, Table table) {
    std::vector<std::string> names;
    for (const FieldInfo& field : moduleFields(table)) {
        const int index = connection.fieldIndex(table, field.name);
        // Leaving the field out instead would shift the later columns against the texts, which are
        // bound by position.
        if (index < 0)
            throw DatabaseError("the table " + std::string(tableName(table)) + " has no field " +
                                std::string(field.name));
        names.push_back(quoteIdentifier(connection.columns(table)[static_cast<std::size_t>(index)]));
    }
    return names;
}

// The suffix follows each part: the parts "A" and "B" with " = ?" give "A" = ?, "B" = ? for an
// UPDATE, and an empty suffix gives a plain column list. A part must not be empty, since an empty
// text so far is taken to mean the first part.
std::string joined(const std::vector<std::string>& parts, std::string_view suffix) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : ", ") + part + std::string(suffix);
    return text;
}

} // namespace

const std::vector<OwnTable>& syncTables() {
    // Built at the first call and kept for the life of the program, so the returned reference
    // stays valid. A table added here is made in existing files at their next SyncWrite; its name
    // must match the one in its definition, or hasTable would not find it.
    static const std::vector<OwnTable> tables = {
        {"SyncAccount", kAccountDefinition, 0},
        {"SyncCollection", kCollectionDefinition, 1},
        {"SyncItem", kItemDefinition, 1},
        {"SyncChoice", kChoiceDefinition, 0},
        {"SyncCollectionTag", kCollectionTagDefinition, 1},
    };
    return tables;
}

// SyncItem stands for the sync tables as a group, because SyncWrite makes them in one transaction.
// SyncCollectionTag can still be absent beside it and needs a check of its own.
bool hasSyncState(SQLite::Database& db) {
    return hasTable(db, "SyncItem");
}

// None when the table is absent and also when it has no row, as after forgetAll.
std::optional<SyncAccount> readSyncAccount(Connection& connection) {
    if (!hasTable(connection.db(), "SyncAccount"))
        return std::nullopt;
    SQLite::Statement query(connection.db(),
                            "SELECT ServerUrl, UserName, CertificateFile FROM SyncAccount WHERE Id = 1");
    if (!query.executeStep())
        return std::nullopt;
    return SyncAccount{query.getColumn(0).getString(), query.getColumn(1).getString(),
                       query.getColumn(2).getString()};
}

std::optional<SyncChoiceRow> readSyncChoice(Connection& connection) {
    if (!hasTable(connection.db(), "SyncChoice"))
        return std::nullopt;
    SQLite::Statement query(connection.db(),
                            "SELECT ServerUrl, UserName, Modules, PhoneCollection, PlannerCollection, "
                            "JournalCollection, EveryMinutes, AtStartAndEnd FROM SyncChoice WHERE Id = 1");
    if (!query.executeStep())
        return std::nullopt;
    // The inner braces take the collections in the order Phone, Planner, Journal, the order in
    // which setChoice binds them.
    return SyncChoiceRow{
        query.getColumn(0).getString(),
        query.getColumn(1).getString(),
        query.getColumn(2).getString(),
        {query.getColumn(3).getString(), query.getColumn(4).getString(), query.getColumn(5).getString()},
        query.getColumn(6).getInt(),
        query.getColumn(7).getInt() != 0};
}

std::optional<SyncCollection> readSyncCollection(Connection& connection, Table table) {
    if (!hasTable(connection.db(), "SyncCollection"))
        return std::nullopt;
    SQLite::Statement query(connection.db(),
                            "SELECT Path, SyncToken FROM SyncCollection WHERE TableName = ?");
    query.bind(1, std::string(tableName(table)));
    if (!query.executeStep())
        return std::nullopt;
    SyncCollection collection{table, query.getColumn(0).getString(), query.getColumn(1).getString()};
    // A file may have the collection but not the tag table, or no tag row for this module. The
    // path and token still count then, and quietTag and wroteLast keep the values the struct
    // starts with.
    if (hasTable(connection.db(), "SyncCollectionTag")) {
        SQLite::Statement tag(connection.db(),
                              "SELECT CTag, WroteLast FROM SyncCollectionTag WHERE TableName = ?");
        tag.bind(1, std::string(tableName(table)));
        if (tag.executeStep()) {
            collection.quietTag = tag.getColumn(0).getString();
            collection.wroteLast = tag.getColumn(1).getInt() != 0;
        }
    }
    return collection;
}

std::vector<SyncItem> readSyncItems(Connection& connection, Table table, ServerTexts serverTexts) {
    std::vector<SyncItem> items;
    if (!hasSyncState(connection.db()))
        return items;
    // The second form selects '' in place of ServerText, so Sending stays at position 6 and one
    // loop serves both. Items read that way carry an empty serverText; readServerText fetches a
    // single one when it is needed.
    SQLite::Statement query(connection.db(), serverTexts == ServerTexts::Read
                                                 ? "SELECT Href, UID, RecordId, ETag, Hash, ServerText, "
                                                   "Sending FROM SyncItem WHERE TableName = ?"
                                                 : "SELECT Href, UID, RecordId, ETag, Hash, '', Sending "
                                                   "FROM SyncItem WHERE TableName = ?");
    query.bind(1, std::string(tableName(table)));
    while (query.executeStep())
        items.push_back({table, query.getColumn(0).getString(), query.getColumn(1).getString(),
                         query.getColumn(2).getInt64(), query.getColumn(3).getString(),
                         query.getColumn(4).getString(), query.getColumn(5).getString(),
                         query.getColumn(6).getString()});
    return items;
}

// An empty text comes back for an unknown href as well as for an item stored with an empty text,
// so the result does not show whether the item exists.
std::string readServerText(Connection& connection, Table table, const std::string& href) {
    if (!hasSyncState(connection.db()))
        return {};
    SQLite::Statement query(connection.db(),
                            "SELECT ServerText FROM SyncItem WHERE TableName = ? AND Href = ?");
    query.bind(1, std::string(tableName(table)));
    query.bind(2, href);
    return query.executeStep() ? query.getColumn(0).getString() : std::string();
}

std::vector<StoredRecord> readModuleRecords(Connection& connection, Table table) {
    // The identities are read once up front and matched by rowid as the records pass, which avoids
    // a query for each record.
    const auto identities = readIdentities(connection, table);
    std::vector<StoredRecord> records;
    const bool read =
        forEachRecord(connection, table, fieldNames(table),
                      [&](std::int64_t rowid, const std::vector<std::string_view>& texts) {
                          StoredRecord record{rowid, {}, {texts.begin(), texts.end()}};
                          // A record without an identity is kept in the list with its uid unset;
                          // setIdentity can give it one later.
                          if (const auto found = identities.find(rowid); found != identities.end())
                              record.uid = found->second;
                          records.push_back(std::move(record));
                          return true;
                      });
    // A read that broke off must not return the records seen so far, because the rest would look
    // as if they had been removed.
    if (!read)
        throw DatabaseError("the table " + std::string(tableName(table)) + " cannot be read");
    return records;
}

SyncWrite::SyncWrite(Connection& connection) : connection_(connection) {
    // Permission is asked before the transaction opens, so a refused file is not touched.
    if (!connection.admitWrite())
        throw DatabaseError(connection.refusedWriteProblem());
    try {
        // From here on everything belongs to the transaction, the making of tables included. If a
        // later line throws, transaction_ is destroyed with the half-built object and SQLite rolls
        // back, so no partial set of tables stays behind.
        transaction_ = std::make_unique<SQLite::Transaction>(connection.db());
        makeRecordIdentity(connection.db());
        makeSyncTables(connection.db());
    } catch (const SQLite::Exception& failure) {
        throw DatabaseError(inSentence(failureReason(failure, connection.db())));
    }
}

// Destroying a transaction that was not committed rolls it back, so leaving early, by an exception
// for example, undoes every step.
SyncWrite::~SyncWrite() = default;

// Replaces the whole row with Id 1, so the account passed in must be complete; nothing of the
// earlier one is kept.
void SyncWrite::setAccount(const SyncAccount& account) {
    return reasoned(connection_, [&] {
        SQLite::Statement statement(
            connection_.db(), "INSERT OR REPLACE INTO SyncAccount (Id, ServerUrl, UserName, CertificateFile) "
                              "VALUES (1, ?, ?, ?)");
        statement.bind(1, account.serverUrl);
        statement.bind(2, account.userName);
        statement.bind(3, account.certificateFile);
        statement.exec();
    });
}

void SyncWrite::setChoice(const SyncChoiceRow& choice) {
    return reasoned(connection_, [&] {
        SQLite::Statement statement(
            connection_.db(),
            "INSERT OR REPLACE INTO SyncChoice (Id, ServerUrl, UserName, Modules, PhoneCollection, "
            "PlannerCollection, JournalCollection, EveryMinutes, AtStartAndEnd) VALUES (1, ?, ?, ?, ?, ?, ?, "
            "?, ?)");
        statement.bind(1, choice.serverUrl);
        statement.bind(2, choice.userName);
        statement.bind(3, choice.modules);
        // Modules 0, 1 and 2 go to parameters 4, 5 and 6, which leaves 7 and 8 for the two values
        // after them.
        for (int module = 0; module < 3; ++module)
            statement.bind(4 + module, choice.collections[static_cast<std::size_t>(module)]);
        statement.bind(7, choice.everyMinutes);
        statement.bind(8, choice.atStartAndEnd ? 1 : 0);
        statement.exec();
    });
}

// Path and token go into one table, tag and flag into another, both in the same transaction, so a
// reader cannot pair a new token with an old tag. Both rows are replaced whole: to change the
// token alone, pass the other values as readSyncCollection gave them.
void SyncWrite::setCollection(const SyncCollection& collection) {
    return reasoned(connection_, [&] {
        SQLite::Statement statement(connection_.db(),
                                    "INSERT OR REPLACE INTO SyncCollection (TableName, Path, SyncToken) "
                                    "VALUES (?, ?, ?)");
        statement.bind(1, std::string(tableName(collection.table)));
        statement.bind(2, collection.path);
        statement.bind(3, collection.syncToken);
        statement.exec();
        SQLite::Statement tag(connection_.db(),
                              "INSERT OR REPLACE INTO SyncCollectionTag (TableName, CTag, WroteLast) "
                              "VALUES (?, ?, ?)");
        tag.bind(1, std::string(tableName(collection.table)));
        tag.bind(2, collection.quietTag);
        tag.bind(3, collection.wroteLast ? 1 : 0);
        tag.exec();
    });
}

std::int64_t SyncWrite::addRecord(Table table, const std::vector<std::string>& texts,
                                  const std::string& uid) {
    return reasoned(connection_, [&] {
        const std::vector<std::string> columns = quotedColumns(connection_, table);
        std::string places;
        for (std::size_t i = 0; i < columns.size(); ++i)
            places += i == 0 ? "?" : ", ?";
        SQLite::Statement insert(connection_.db(), "INSERT INTO " +
                                                       quoteIdentifier(connection_.table(table)) + " (" +
                                                       joined(columns, "") + ") VALUES (" + places + ")");
        // Texts are bound by position. A field past the end of a shorter list is stored as NULL,
        // as SQLite treats an unbound parameter; a longer list makes the bind fail, and the caller
        // gets a DatabaseError.
        for (std::size_t i = 0; i < texts.size(); ++i)
            insert.bind(static_cast<int>(i + 1), texts[i]);
        insert.exec();
        // Taken right after the insert, since another insert on this connection, such as one for
        // the identity, could change the value.
        const std::int64_t rowid = connection_.db().getLastInsertRowid();
        IdentityWrites(connection_.db(), table).added(rowid, uid);
        return rowid;
    });
}

// Overwrites all fields of the record, so texts must hold exactly one entry for each field of the
// catalogue. The identity stays as it is, and a rowid that is not in the table changes nothing
// without an error.
void SyncWrite::changeRecord(Table table, std::int64_t rowid, const std::vector<std::string>& texts) {
    return reasoned(connection_, [&] {
        SQLite::Statement update(connection_.db(),
                                 "UPDATE " + quoteIdentifier(connection_.table(table)) + " SET " +
                                     joined(quotedColumns(connection_, table), " = ?") + " WHERE rowid = ?");
        int place = 1;
        for (const std::string& text : texts)
            update.bind(place++, text);
        // The rowid takes the place after the last text: with 12 fields the texts fill 1 to 12 and
        // the rowid goes to 13. With fewer texts it would land in a field's place and leave the
        // WHERE unbound, which matches no record.
        update.bind(place, static_cast<int64_t>(rowid));
        update.exec();
    });
}

// Removes the record and its identity together, so that the identity does not outlive it. The
// SyncItem row is not touched; dropItem removes that.
void SyncWrite::removeRecord(Table table, std::int64_t rowid) {
    return reasoned(connection_, [&] {
        SQLite::Statement remove(connection_.db(), "DELETE FROM " +
                                                       quoteIdentifier(connection_.table(table)) +
                                                       " WHERE rowid = ?");
        remove.bind(1, static_cast<int64_t>(rowid));
        remove.exec();
        IdentityWrites(connection_.db(), table).removed(rowid);
    });
}

// For a record that is already in the table; addRecord does the same for the one it has just
// inserted.
void SyncWrite::setIdentity(Table table, std::int64_t rowid, const std::string& uid) {
    return reasoned(connection_, [&] { IdentityWrites(connection_.db(), table).added(rowid, uid); });
}

std::optional<std::vector<std::string>> SyncWrite::record(Table table, std::int64_t rowid) {
    // The return type is spelled out because the two returns, nullopt and a vector, have different
    // types. The query runs on the connection that holds the transaction, so it sees the steps
    // made before it.
    return reasoned(connection_, [&]() -> std::optional<std::vector<std::string>> {
        SQLite::Statement query(connection_.db(), "SELECT " + joined(quotedColumns(connection_, table), "") +
                                                      " FROM " + quoteIdentifier(connection_.table(table)) +
                                                      " WHERE rowid = ?");
        query.bind(1, static_cast<int64_t>(rowid));
        if (!query.executeStep())
            return std::nullopt;
        std::vector<std::string> texts;
        for (int i = 0; i < query.getColumnCount(); ++i)
            texts.push_back(query.getColumn(i).getString());
        return texts;
    });
}

// Replaces the whole row for this table and href, the server text included. An item from
// readSyncItems that was read without server texts carries an empty one, and putting it back as it
// is would wipe the stored text; fill it from readServerText first.
void SyncWrite::putItem(const SyncItem& item) {
    return reasoned(connection_, [&] {
        SQLite::Statement statement(
            connection_.db(), "INSERT OR REPLACE INTO SyncItem (TableName, Href, UID, RecordId, ETag, Hash, "
                              "ServerText, Sending) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        statement.bind(1, std::string(tableName(item.table)));
        statement.bind(2, item.href);
        statement.bind(3, item.uid);
        statement.bind(4, static_cast<int64_t>(item.recordId));
        statement.bind(5, item.etag);
        statement.bind(6, item.hash);
        statement.bind(7, item.serverText);
        statement.bind(8, item.sending);
        statement.exec();
    });
}

// Forgets only the bookkeeping; the organizer record and its identity stay, and an unknown href is
// no error.
void SyncWrite::dropItem(Table table, const std::string& href) {
    return reasoned(connection_, [&] {
        SQLite::Statement statement(connection_.db(),
                                    "DELETE FROM SyncItem WHERE TableName = ? AND Href = ?");
        statement.bind(1, std::string(tableName(table)));
        statement.bind(2, href);
        statement.exec();
    });
}

// Empties the four tables that tie the file to a server. SyncChoice, the organizer's records and
// their identities stay. The tables need no check first, because the constructor has made them.
void SyncWrite::forgetAll() {
    return reasoned(connection_, [&] {
        connection_.db().exec("DELETE FROM SyncItem");
        connection_.db().exec("DELETE FROM SyncCollection");
        connection_.db().exec("DELETE FROM SyncCollectionTag");
        connection_.db().exec("DELETE FROM SyncAccount");
    });
}

// Call it once, after the last step: a step made afterwards would run outside the transaction and
// be saved on its own. If the commit fails, the transaction still counts as open and is rolled
// back when this object is destroyed.
void SyncWrite::commit() {
    try {
        transaction_->commit();
    } catch (const SQLite::Exception& failure) {
        throw DatabaseError(inSentence(failureReason(failure, connection_.db())));
    }
}

} // namespace store
