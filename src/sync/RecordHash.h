#pragma once

#include "store/Schema.h"

#include <string>
#include <vector>

namespace davsync {

// A fingerprint of a record's texts, the same on every computer and in every version of the organizer, so
// the sync state can tell whether a record changed since both sides agreed on it. Notes that hold only the
// blank a Save writes count as empty.
std::string recordHash(store::Table table, const std::vector<std::string>& texts);

} // namespace davsync
