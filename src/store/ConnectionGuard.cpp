/*
 * Applies a fixed list of settings to an open SQLite connection, stopping with an exception at the
 * first one refused, so a caller that gets control back has all four in force.
 */
#include "store/ConnectionGuard.h"

#include <sqlite3.h>

namespace store {

void guardConnection(SQLite::Database& db) {
    const struct {
        int option;
        int value;
    } settings[] = {{SQLITE_DBCONFIG_DEFENSIVE, 1},
                    {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
                    {SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},
                    {SQLITE_DBCONFIG_ENABLE_VIEW, 0}};
    for (const auto& setting : settings) {
        // The null pointer says that the resulting value is not wanted back.
        const int result =
            sqlite3_db_config(db.getHandle(), setting.option, setting.value, static_cast<int*>(nullptr));
        if (result != SQLITE_OK)
            throw SQLite::Exception("a safety setting of the connection was refused", result);
    }
}

} // namespace store
