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

// Exact field scan of one module table: one pass over the records in their order, and for each record
// the fields in scan order; a field is a hit when its text, blanks (spaces) trimmed from both ends,
// equals the phrase, which the caller has trimmed the same way. Letter case counts.
std::vector<Hit> scanExact(store::Connection& connection, store::Table table, std::string_view trimmedPhrase,
                           const PositionOfRowid& positionOf);

// Keyed search of one module table: field by field in keyed order and within a field the records in
// their order; a field is a hit when it contains the phrase as typed, letter case ignored (Unicode case
// folding). The phrase is compared as plain text. The table is read once.
std::vector<Hit> searchContaining(store::Connection& connection, store::Table table, const QString& phrase,
                                  const PositionOfRowid& positionOf);

} // namespace search
