#pragma once

#include <sqlite3.h>
#include <string>

namespace bench {

// Runs a statement with one text parameter to its end, touching every column it returns, and counts
// its rows: the plain SQLite query a search is compared with.
long runToEnd(sqlite3* db, const std::string& sql, const std::string& parameter);

} // namespace bench
