#pragma once

#include "store/Append.h"
#include "store/Database.h"

#include <cstddef>
#include <vector>

namespace exchange {

// Takes out of new records those their module holds already, so a file imported twice adds nothing the
// second time: a record that comes with a UID is here when a record of its module has that UID; one
// without, when a record of its module is equal to it in every field (notes holding only the blank Save
// writes count as empty). A UID that an earlier record of the same batch took is dropped from the later
// one, which is added without it. Each module is read once, whatever the number of records. Returns how
// many records were taken out; throws what the store throws when a module cannot be read.
std::size_t dropRecordsAlreadyHere(store::Connection& connection, std::vector<store::NewRecords>& batches);

} // namespace exchange
