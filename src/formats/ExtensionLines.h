#pragma once

#include <string>
#include <string_view>

namespace formats {

// The value of an X- property is TEXT unless it says otherwise (RFC 5545), but libical 3.0 writes its
// commas and semicolons unescaped, and other readers take such a comma for the end of the value. Gives
// the written calendar with them escaped in every X- line (what is already escaped stays as it is).
std::string withExtensionValuesEscaped(std::string_view written);

} // namespace formats
