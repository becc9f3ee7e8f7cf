#pragma once

#include "store/Database.h"
#include "store/Schema.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace store {

// Only the records whose field holds exactly this text (a bound value, never SQL text).
struct FieldEquals {
    std::string field;
    std::string value;
};

// Called for each record with its rowid and the texts of the asked fields, in the order asked (an
// empty view for a NULL field). The views live until the call returns. Returning false stops the scan.
using RecordVisitor = std::function<bool(std::int64_t rowid, const std::vector<std::string_view>& texts)>;

// Reads the named fields (organizer spellings, any letter case) of every record of a table in the
// table's order, in one pass, on the given connection. False when a field is not the table's or the
// table cannot be read; the visitor may have seen some records by then.
bool forEachRecord(Connection& connection, Table table, const std::vector<std::string>& fields,
                   const RecordVisitor& visit, const std::optional<FieldEquals>& only = std::nullopt);

// The named fields of every record (or of those that match), in the table's order. None on failure.
std::optional<std::vector<std::vector<std::string>>>
readRecords(Connection& connection, Table table, const std::vector<std::string>& fields,
            const std::optional<FieldEquals>& only = std::nullopt);

} // namespace store
