#pragma once

#include "store/ReadOnlyConnection.h"
#include "store/Scan.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace store {

// How a read of every record ended.
enum class ReadEnd { Finished, Stopped, Failed };

// Reads the named fields (organizer spellings, any letter case) of every record of a table in the
// table's order, as forEachRecord does, on a reading connection of its own. It reads in slices of
// records, each slice a read transaction of its own, so a save on another connection waits for one
// slice at most; a record added, changed or removed meanwhile may or may not be seen as it was.
//
// Stopped when the visitor returned false; Failed when a field is not the table's or the file could
// not be read (the visitor may have seen some records by then).
//
// A range limits the read to the records whose rowids lie after `after` and up to `upTo` (either end open
// when not given), so two threads can share one table's read.
struct RowidRange {
    std::optional<std::int64_t> after;
    std::optional<std::int64_t> upTo;
};
ReadEnd readEachRecord(ReadOnlyConnection& connection, Table table, const std::vector<std::string>& fields,
                       const RecordVisitor& visit, const RowidRange& range = {});

// The rowid halfway between a table's first and last, where a read shared by two threads is cut; none
// for an empty table or when the file cannot be read.
std::optional<std::int64_t> middleRowid(ReadOnlyConnection& connection, Table table);

} // namespace store
