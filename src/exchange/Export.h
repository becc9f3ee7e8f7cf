#pragma once

#include "formats/Format.h"
#include "formats/Summary.h"
#include "store/Database.h"

#include <filesystem>

namespace exchange {

// Writes every record of a module that holds any text to a file, in the table's order: vCard 4.0,
// iCalendar (events or journal entries) or CSV with a header row of the user's labels. The file is
// written whole beside its place and then put there, so a failure leaves an existing file as it was; the
// organizer database itself is never a target. The problem names the file and what is wrong.
formats::ExportSummary exportModule(store::Connection& connection, store::Table table, formats::Format format,
                                    const std::filesystem::path& file);

} // namespace exchange
