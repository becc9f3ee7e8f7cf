/*
 * Prepares, binds, steps through and finalizes one query per call, so every run includes the cost
 * of compiling the SQL.
 */
#include "PlainStatement.h"

#include <benchmark/benchmark.h>

namespace bench {

long runToEnd(sqlite3* db, const std::string& sql, const std::string& parameter) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, parameter.c_str(), static_cast<int>(parameter.size()), SQLITE_TRANSIENT);
    long rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // DoNotOptimize keeps the compiler from treating the column texts, which nothing else
        // uses, as dead values.
        for (int i = 0; i < sqlite3_column_count(statement); ++i)
            benchmark::DoNotOptimize(sqlite3_column_text(statement, i));
        ++rows;
    }
    sqlite3_finalize(statement);
    return rows;
}

} // namespace bench
