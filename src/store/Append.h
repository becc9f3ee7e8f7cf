#pragma once

#include "store/Database.h"
#include "store/RecordTexts.h"
#include "store/Schema.h"

#include <cstddef>
#include <string>
#include <vector>

namespace store {

// New records for one module table: the fields they fill (organizer spellings, any letter case) and, per
// record, one text per field in that order. Fields left out are stored empty. uids, when not empty, holds
// per record the identity it comes with (empty for none), kept in the file's table of identities.
struct NewRecords {
    Table table = Table::Phone;
    std::vector<std::string> fields;
    RecordTexts records;
    std::vector<std::string> uids;
};

// What an append did: how many records it added, or why it added none.
struct AppendOutcome {
    std::size_t added = 0;
    std::string problem; // empty when every record was added
    bool succeeded() const { return problem.empty(); }
};

// Appends the records to the end of their tables, all in one transaction on the given connection: either
// every record is added or none is. Their identities go in the same transaction (the table of identities is
// made when a record brings one and the file has none); a uid another record of the module holds already
// is not given again. Texts reach SQLite as bound values only. Refuses a field that is not
// the table's, a record with a text too many or too few, and the settings table; a failed write is
// reported with the reason the system or SQLite gave, as it reads inside a sentence.
AppendOutcome appendRecords(Connection& connection, const std::vector<NewRecords>& batches);

} // namespace store
