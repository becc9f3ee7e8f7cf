#pragma once

#include "store/Schema.h"

#include <string>

namespace formats {

// A new lasting identity for a record: a random UUID, as a URN for a card (vCard 4.0 takes a URI).
std::string newIdentity(store::Table table);

} // namespace formats
