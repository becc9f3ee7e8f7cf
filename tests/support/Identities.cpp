/*
 * Reads record identities straight from a database file over a read-only connection of its own,
 * opened anew for each call.
 */
#include "support/Identities.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace testing_support {

std::map<std::int64_t, std::string> identitiesOf(const std::filesystem::path& database, store::Table table) {
    SQLite::Database db(database.string(), SQLite::OPEN_READONLY);
    std::map<std::int64_t, std::string> identities;
    // Preparing the query below would throw if the table did not exist.
    if (!db.tableExists("RecordIdentity"))
        return identities;
    SQLite::Statement query(db, "SELECT RecordId, UID FROM RecordIdentity WHERE TableName = ?");
    query.bind(1, std::string(store::tableName(table)));
    while (query.executeStep())
        identities[query.getColumn(0).getInt64()] = query.getColumn(1).getString();
    return identities;
}

std::vector<std::string> uidsOf(const std::filesystem::path& database, store::Table table) {
    std::vector<std::string> uids;
    // The map iterates by ascending rowid, which gives the UIDs their order.
    for (const auto& [rowid, uid] : identitiesOf(database, table))
        uids.push_back(uid);
    return uids;
}

} // namespace testing_support
