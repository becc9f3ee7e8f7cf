#pragma once

#include <SQLiteCpp/Database.h>
#include <string>
#include <string_view>

namespace store {

// Looks for anything in a file's schema beyond the organizer's four tables and their fields (and its table
// of record identities, exactly as the organizer makes it, with SQLite's indexes for it): triggers,
// views, indexes, other tables, extra fields, and fields that are not plain text fields (a type that
// turns "007" into 7, NOT NULL, a default, a key, a CHECK, a collation, a computed value, a reference).
// Any of these could run statements of its own or change or refuse what a save writes, so such a file
// is never written. The four tables must be present (see the field check) for this to say anything
// about them. Returns an empty text when there is nothing beyond, else the problem as the end of a
// sentence ("it holds a trigger "wipe" that is not part of an organizer database").
std::string schemaBeyondOrganizer(SQLite::Database& db);

// Whether a declared column type keeps a stored text as it is (SQLite's TEXT affinity, or none).
bool keepsTextAsIs(std::string_view declaredType);

// Whether an SQL statement holds the keyword as a word of its own, outside quotes and comments.
bool containsKeyword(std::string_view sql, std::string_view keyword);

} // namespace store
