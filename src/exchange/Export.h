#pragma once

#include "exchange/Format.h"
#include "exchange/Summary.h"
#include "store/Database.h"

#include <filesystem>

namespace exchange {

// Whether a module can be written in a format: the Phone/Address Book as vCard or CSV, the
// Calendar/Scheduler and the Journal/Diary as iCalendar or CSV.
bool canExport(store::Table table, Format format);

// Writes every record of a module that holds any text to a file, in the table's order: vCard 4.0,
// iCalendar (events or journal entries) or CSV with a header row of the user's labels. The file is
// written whole beside its place and then put there, so a failure leaves an existing file as it was; the
// organizer database itself is never a target. The problem names the file and what is wrong.
ExportSummary exportModule(store::Connection& connection, store::Table table, Format format,
                           const std::filesystem::path& file);

} // namespace exchange
