#pragma once

#include "search/SearchFields.h"
#include "store/Database.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace search {

// One search result before it is shown: the field it was found in, the record's 0-based position in
// the module's record source and the field's text as stored.
struct Hit {
    const SearchField* field;
    long position;
    std::string text;
};

// The position of a record (by rowid) in the record source the results will lead to; -1 when the
// source does not hold it, and the record is then left out of the results.
using PositionOfRowid = std::function<long(std::int64_t)>;

// Exact field scan of one module table: one pass over the records in their order (SQLite compares the
// fields as it reads them), and for each record the fields in scan order; a field is a hit when its text,
// blanks (spaces) trimmed from both ends, equals the phrase, which the caller has trimmed the same way.
// Letter case counts.
std::vector<Hit> scanExact(store::Connection& connection, store::Table table, std::string_view trimmedPhrase,
                           const PositionOfRowid& positionOf);

// How the containing comparison reaches the rows; all give the same results in the same order. One pass
// is the quickest, since the table is read once rather than once per field (bench/search_bench.cpp).
enum class ContainsMethod {
    SqlFunction,     // one query per field; a function registered on the connection filters inside SQLite
    FetchAndCompare, // one query per field; every row's field is handed back and compared here
    OnePass,         // one query for all fields, filtered inside SQLite; hits are then listed field by field
};

// Keyed search of one module table: field by field in keyed order and within a field the records in
// their order; a field is a hit when it contains the phrase as typed, letter case ignored (Unicode case
// folding). The phrase is compared as plain text.
std::vector<Hit> searchContaining(store::Connection& connection, store::Table table, const QString& phrase,
                                  const PositionOfRowid& positionOf,
                                  ContainsMethod method = ContainsMethod::OnePass);

} // namespace search
