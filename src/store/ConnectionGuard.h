#pragma once

#include <SQLiteCpp/Database.h>

namespace store {

// Settings for every connection to a file that came from outside: nothing stored in the file's schema
// runs as trusted code (trusted_schema off), SQLite's defensive mode is on (no writes to the schema or
// to SQLite's own pages through SQL), and triggers and views are switched off, so no statement the
// file brings can run even if one is added after the file was checked.
// Throws SQLite::Exception when SQLite refuses a setting.
void guardConnection(SQLite::Database& db);

} // namespace store
