#pragma once

#include "formats/Format.h"
#include "store/Schema.h"

#include <string>
#include <string_view>

namespace exchange {

// The ending a file of a format usually has ("vcf", "ics", "csv").
std::string_view fileSuffix(formats::Format format);

// The file name an export proposes: the module's short name and the format's ending ("Phone.vcf",
// "Calendar.ics", "Journal.csv").
std::string proposedExportName(store::Table table, formats::Format format);

} // namespace exchange
