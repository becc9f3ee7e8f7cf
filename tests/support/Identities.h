#pragma once

#include "store/Schema.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

// What a database file's table of record identities holds for a module, rowid -> UID, read with SQLite
// apart from any connection of the organizer's; empty when the file has no such table.
std::map<std::int64_t, std::string> identitiesOf(const std::filesystem::path& database, store::Table table);

// The same UIDs in the order of their records.
std::vector<std::string> uidsOf(const std::filesystem::path& database, store::Table table);

} // namespace testing_support
