#pragma once

#include "formats/Format.h"
#include "store/Schema.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace formats {

// One card, event, journal entry or row of a file, or one record of a module, as a summary names it.
struct ItemRef {
    store::Table table = store::Table::Phone; // the module it goes to or comes from
    int number =
        0;        // 1-based: its place among the file's items (import) or among the module's records (export)
    int line = 0; // the line of the file where it begins; 0 when it does not come from a file
    std::string title; // a few words that name it for people: "Margaret Holloway", "Dentist"
};

// A text longer than its field takes: the field keeps what fits, and either the record's notes hold the
// whole text or the rest was cut off (a notes field with a limit of its own).
struct ShortenedField {
    ItemRef item;
    std::string field;             // the field's label as the user sees it ("First Name", "Notes")
    std::string notesField;        // the label of the notes that hold the whole text; empty when cut off
    std::size_t cutCharacters = 0; // how many characters were cut off when no notes hold them
};

// A date or time that cannot be read as one, kept as the text it is.
struct DateAsText {
    ItemRef item;
    std::string field; // "Birthday", "Date", "Time"
    std::string text;
};

// Items of a file that were not imported, by kind and reason ("to-do", "the organizer keeps no to-dos").
struct SkippedItems {
    std::string what;
    std::string reason;
    std::size_t count = 0;
};

// A name (a property, a notes label) with how many times it came up.
struct NamedCount {
    std::string name;
    std::size_t count = 0;
};

// What an import did, or why it did nothing.
struct ImportSummary {
    std::filesystem::path file;
    std::string problem; // empty when the import succeeded; otherwise nothing was added
    std::optional<Format> format;
    std::array<std::size_t, 3> added{}; // new records by module: Phone, Planner, Journal
    std::size_t alreadyHere = 0;        // entries the modules held already, not added again
    std::vector<SkippedItems> skipped;
    std::vector<ShortenedField> shortened;
    std::vector<DateAsText> datesAsText;
    std::vector<NamedCount> ignoredProperties; // vCard and iCalendar properties the organizer does not keep
    std::vector<NamedCount> unreadable;  // properties, parameters and lines that could not be read, left out
    std::vector<NamedCount> keptInNotes; // texts without a field of their own, kept as lines of notes
    std::vector<std::string> unknownColumns; // CSV columns that were not imported
    std::vector<std::string> notices;        // anything else the user should know, as sentences

    bool succeeded() const { return problem.empty(); }
    std::size_t totalAdded() const { return added[0] + added[1] + added[2]; }
    std::size_t addedTo(store::Table table) const;
};

// What an export did, or why it wrote nothing.
struct ExportSummary {
    std::filesystem::path file;
    std::string problem; // empty when the file was written; otherwise no file was written or replaced
    store::Table table = store::Table::Phone;
    Format format = Format::Csv;
    std::size_t written = 0;             // records written to the file
    std::size_t skippedEmpty = 0;        // records without any text, left out
    std::vector<DateAsText> datesAsText; // dates and times that are not real dates in the file
    // Appointments without a date that can be read (the typed text, empty when none), written as journal
    // entries: calendar programs drop an event without a start.
    std::vector<DateAsText> undatedAppointments;
    std::vector<std::string> notices; // anything else the user should know, as sentences

    bool succeeded() const { return problem.empty(); }
};

// The module's name as the organizer shows it ("Phone/Address Book").
std::string moduleTitle(store::Table table);

// Skipped items as words: "2 to-dos, as the organizer keeps no to-do list".
std::string skippedText(const SkippedItems& skipped);

// How much of a long list a summary text tells.
enum class SummaryDetail {
    Grouped, // a list longer than kSummaryItemsInFull as counts by field and kSummaryExamples examples
    Full,    // every item on a line of its own
};
inline constexpr std::size_t kSummaryItemsInFull = 5;
inline constexpr std::size_t kSummaryExamples = 3;

// A summary as text for people: what was added or written, then what was skipped, shortened or kept as
// text, one point per line. A failed one is its problem.
std::string summaryText(const ImportSummary& summary, SummaryDetail detail = SummaryDetail::Grouped);
// Whether the grouped text leaves out items that the full one lists.
bool summaryGroupsItems(const ImportSummary& summary);
std::string summaryText(const ExportSummary& summary);

} // namespace formats
