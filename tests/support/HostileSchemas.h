#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace testing_support {

// An organizer file changed by another program so that its schema holds more than the organizer's four
// tables and plain text fields, or, for the cases that are no problem, something harmless.
struct SchemaChange {
    const char* name;
    // Statements run on the file, in one go.
    std::string sql;
    // Part of the message that says what is wrong; empty when the file is fine.
    const char* problem;
};

inline void PrintTo(const SchemaChange& change, std::ostream* out) {
    *out << change.name;
}

// Triggers (one that wipes the Journal/Diary on a Phone/Address Book save, a RAISE(ABORT) one, one on
// Config), a view, an index, another table, an extra field, fields with types or rules of their own,
// tables that are not ordinary ones.
const std::vector<SchemaChange>& hostileSchemas();
// Changes that leave an organizer file usable: statistics of ANALYZE, other spellings of text types.
const std::vector<SchemaChange>& harmlessSchemas();

// Runs the change's statements on the file.
void applySchemaChange(const std::filesystem::path& file, const SchemaChange& change);

} // namespace testing_support
