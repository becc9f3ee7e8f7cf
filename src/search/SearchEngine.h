#pragma once

#include "search/ContainsMatcher.h"
#include "search/SearchFields.h"
#include "store/Database.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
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

// A field found while the records are read, before the record's position is known: read on a worker
// thread, placed on the window's thread, where the record sources live.
struct FoundField {
    const SearchField* field;
    std::int64_t rowid;
    std::string text;
};

// The position of a record (by rowid) in the record source the results will lead to; -1 when the
// source does not hold it, and the record is then left out of the results.
using PositionOfRowid = std::function<long(std::int64_t)>;

// One search method over one module table: the fields it reads, the texts that match, and the order
// the results come in. It does not change once made, so a worker thread may use its own copy.
class ModuleSearch {
public:
    // Exact field scan: record by record and within a record the fields in scan order; a field is a hit
    // when its text, blanks (spaces) trimmed from both ends, equals the phrase, which the caller has
    // trimmed the same way. Letter case counts. An empty phrase matches nothing.
    static ModuleSearch exact(store::Table table, std::string trimmedPhrase);
    // Keyed search: field by field in keyed order and within a field the records in their order; a field
    // is a hit when it contains the phrase as typed, letter case ignored (Unicode case folding), the
    // phrase compared as plain text.
    static ModuleSearch containing(store::Table table, const QString& phrase);

    store::Table table() const { return table_; }
    // The fields to read for each record, in the order examine() takes their texts.
    const std::vector<std::string>& fieldNames() const { return names_; }
    bool matchesNothing() const { return !matcher_ && exactPhrase_.empty(); }

    // Appends the record's matching fields in field order; texts are in fieldNames() order.
    void examine(std::int64_t rowid, const std::vector<std::string_view>& texts,
                 std::vector<FoundField>& found) const;
    // Puts the fields found over records read in their order into the method's order. Over the first n
    // records of a table this gives exactly the results of the whole table that lie in those records.
    void putInOrder(std::vector<FoundField>& found) const;

private:
    ModuleSearch(store::Table table, const std::vector<SearchField>& fields);
    bool matches(std::string_view text) const;

    store::Table table_;
    const std::vector<SearchField>* fields_;
    std::vector<std::string> names_;
    std::string exactPhrase_;
    std::optional<ContainsMatcher> matcher_;
};

// The hits of found fields in their order, each with its record's position; a record the source does
// not hold is left out.
std::vector<Hit> placeFound(std::vector<FoundField> found, const PositionOfRowid& positionOf);

// Runs a module search over a connection on this thread, the table read once, and places its results.
std::vector<Hit> runOnConnection(store::Connection& connection, const ModuleSearch& search,
                                 const PositionOfRowid& positionOf);

// The two methods over one module table, as ModuleSearch describes them, on this thread.
std::vector<Hit> scanExact(store::Connection& connection, store::Table table, std::string_view trimmedPhrase,
                           const PositionOfRowid& positionOf);
std::vector<Hit> searchContaining(store::Connection& connection, store::Table table, const QString& phrase,
                                  const PositionOfRowid& positionOf);

} // namespace search
