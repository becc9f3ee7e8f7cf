#pragma once

#include "exchange/Summary.h"
#include "store/Database.h"

#include <filesystem>

namespace exchange {

// Imports a vCard, iCalendar or CSV file into the organizer database of the connection. The format is
// found from the file's content, never its name: cards go to the Phone/Address Book, events to the
// Calendar/Scheduler, journal entries to the Journal/Diary, and a CSV file to the module its header row
// names. The new records are appended at the end of their modules in one transaction, so either all are
// added or none is. A file that cannot be read, is not text, is empty, larger than 64 MiB, of another kind
// or malformed is refused with a problem that names the file and what is wrong, and nothing is written.
ImportSummary importFile(store::Connection& connection, const std::filesystem::path& file);

} // namespace exchange
