#pragma once

#include "formats/Format.h"
#include "formats/ModuleFields.h"
#include "formats/Summary.h"
#include "store/Append.h"

#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

// The entries of a vCard, iCalendar or CSV text mapped to the modules' fields, nothing written yet.
struct EntriesRead {
    std::optional<Format> format; // none when not even the format could be told
    std::string problem;          // why the text gives no entries (a reason, no file name); empty if read
    std::vector<store::NewRecords> batches;
};

// Reads the entries of a text in any of the formats, found from its content (with the UID each card or
// event names, for the records' identities): cards go to the Phone/Address Book, events to the
// Calendar/Scheduler, journal entries to the Journal/Diary, and CSV rows to the module their header row
// names. What the summary should say of the reading (notices, what was skipped, shortened or kept in notes)
// is added to it. The stop token is looked at per chunk, line and entry; a stop gives the problem
// kReadingCancelled and no entries.
EntriesRead readEntries(std::string text, const Captions& captions, ImportSummary& summary,
                        const std::stop_token& stop = {});

// Replaces each byte that is not part of a UTF-8 character in every field by U+FFFD; the summary says how
// many fields were mended. Whatever a reader gave, nothing else reaches the database.
void mendInvalidUtf8(std::vector<store::NewRecords>& batches, ImportSummary& summary);

// Whether a module can be written in a format: the Phone/Address Book as vCard or CSV, the
// Calendar/Scheduler and the Journal/Diary as iCalendar or CSV.
bool canExport(store::Table table, Format format);

// Whether a record holds any text (notes holding only the blank Save writes count as empty).
bool hasText(store::Table table, const std::vector<std::string>& record);

// The text of a module's records in a format the module can take: vCard 4.0, iCalendar (events or journal
// entries) or CSV with a header row of the user's labels. numbers are the records' places in the module,
// for the summary; uids their lasting identities (UID of a card or an event; CSV has no place for them).
std::string writeEntries(store::Table table, Format format,
                         const std::vector<std::vector<std::string>>& records,
                         const std::vector<int>& numbers, const std::vector<std::string>& uids,
                         const Captions& captions, ExportSummary& summary);

} // namespace formats
