#pragma once

#include "formats/ModuleFields.h"
#include "formats/Summary.h"
#include "store/Append.h"
#include "store/Database.h"

#include <filesystem>
#include <stop_token>
#include <vector>

namespace exchange {

// Imports a vCard, iCalendar or CSV file into the organizer database of the connection. The format is
// found from the file's content, never its name: cards go to the Phone/Address Book, events to the
// Calendar/Scheduler, journal entries to the Journal/Diary, and a CSV file to the module its header row
// names. The new records are appended at the end of their modules in one transaction, so either all are
// added or none is. A file that cannot be read, is not text, is empty, larger than 256 MiB, of another kind
// or malformed is refused with a problem that names the file and what is wrong, and nothing is written.
formats::ImportSummary importFile(store::Connection& connection, const std::filesystem::path& file);

// A file read and its entries mapped to the modules' fields, nothing written yet. A file that is refused
// has its problem in the summary and no entries.
struct ReadImport {
    formats::ImportSummary summary;
    std::vector<store::NewRecords> batches;
};

// importFile in two halves, so the reading, which needs no database and takes the time, can run on a
// thread of its own: the custom fields' captions come from the organizer's settings. The reading looks
// at the stop token as it reads and maps (per chunk, line and entry): a stop ends it within a moment,
// refused with the problem "the reading was cancelled".
ReadImport readImportFile(const std::filesystem::path& file, const formats::Captions& captions,
                          const std::stop_token& stop = {});
// Adds what was read, all or nothing; a refused reading is answered with its own summary. A field that is
// not UTF-8 is mended first (stray bytes replaced) and the summary says so. Entries the modules hold
// already (dropRecordsAlreadyHere) are not added again; the summary counts them. The UIDs the file gives
// become the new records' identities.
formats::ImportSummary addReadImport(store::Connection& connection, ReadImport read);

} // namespace exchange
