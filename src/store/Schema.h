#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace store {

// The four tables of the organizer database file.
enum class Table { Phone, Planner, Journal, Config };

// The table's name in the file.
std::string_view tableName(Table table);

// The fields the organizer uses in a table, in their usual order. Field names are matched
// without regard to letter case; these are the spellings the organizer writes when it creates a file.
const std::vector<std::string>& tableFields(Table table);

// All four tables, in the order they are checked.
inline constexpr Table kAllTables[] = {Table::Phone, Table::Planner, Table::Journal, Table::Config};
inline constexpr Table kModuleTables[] = {Table::Phone, Table::Planner, Table::Journal};

// ASCII case-insensitive comparison, as used for field and file names.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

} // namespace store
