#pragma once

#include "store/Database.h"

namespace search {

// Comparison functions the searches register on the connection, so that SQLite compares the fields as it
// reads them and hands back only the records that match. The phrase always arrives as a bound parameter.
//
//   kestrova_contains(text, phrase)             1 when text contains phrase, letter case ignored
//   kestrova_equal_fields(phrase, f1, ..., fn)  bit i-1 set when fi, blanks trimmed, equals phrase
//   kestrova_containing_fields(phrase, f1, ...) bit i-1 set when fi contains phrase, letter case ignored
inline constexpr const char* kContainsFunction = "kestrova_contains";
inline constexpr const char* kEqualFieldsFunction = "kestrova_equal_fields";
inline constexpr const char* kContainingFieldsFunction = "kestrova_containing_fields";
// At most this many fields fit in the result of the two field functions.
inline constexpr int kMaxMaskedFields = 63;

// Registers the three functions on the connection (again, harmlessly); false when SQLite refuses.
bool registerSearchFunctions(store::Connection& connection);

} // namespace search
