/*
 * Turns the outcome of an import or export into English text for people. Both forms of summaryText
 * return the problem alone when the run failed; otherwise they append one point after another to a
 * single string, in a fixed order, and leave out the optional points that have nothing to tell.
 * The helpers above them build the pieces: itemName names a card, row or record, the line
 * functions make a sentence about one item, and addItems decides between listing items and
 * grouping them. The summaries are only read, and nothing is kept between calls.
 */
#include "formats/Summary.h"

#include "formats/Draft.h"

namespace formats {
namespace {

// Only a count of exactly 1 takes the singular, so zero reads "0 entries".
std::string plural(std::size_t count, const std::string& one, const std::string& many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "entry" -> "entries", "card" -> "cards".
std::string pluralOf(const std::string& word) {
    // The size check keeps size() - 2 from wrapping on a one-letter word. A y after a vowel just
    // takes an s: "day" gives "days".
    if (word.size() > 1 && word.back() == 'y' &&
        std::string("aeiou").find(word[word.size() - 2]) == std::string::npos)
        return word.substr(0, word.size() - 1) + "ies";
    return word + "s";
}

// What one item of the file or module is called in a summary.
std::string itemKind(const std::optional<Format>& format, store::Table table, bool exported) {
    // Exported items are the module's own records, so the file's format has no say in their name.
    if (exported)
        return "record";
    if (format == Format::VCard)
        return "card";
    if (format == Format::Csv)
        return "row";
    // Reached for iCalendar and also when the format is unset, since an empty optional equals no
    // format.
    return table == store::Table::Journal ? "journal entry" : "event";
}

std::string itemName(const ItemRef& item, const std::optional<Format>& format, bool exported) {
    std::string name = itemKind(format, item.table, exported) + " " + std::to_string(item.number);
    if (item.line > 0)
        name += " (line " + std::to_string(item.line) + ")";
    if (!item.title.empty())
        name += " \"" + item.title + "\"";
    return name;
}

// Keeps the order of the counts, as in "City (2), Notes (4)". An empty list gives an empty text,
// so callers test for that before they write a heading.
std::string countsList(const std::vector<NamedCount>& counts) {
    std::string text;
    for (const NamedCount& entry : counts)
        text += (text.empty() ? "" : ", ") + entry.name + " (" + std::to_string(entry.count) + ")";
    return text;
}

// Ends with a full stop but no line break, which addItems adds. The cut count is told only when no
// notes field holds the whole text.
std::string shortenedLine(const ShortenedField& entry, const std::optional<Format>& format) {
    std::string line = itemName(entry.item, format, false) + ", " + entry.field;
    if (!entry.notesField.empty())
        return line + " keeps what fits; the whole text is in " + entry.notesField + ".";
    return line + " was cut to its limit (" + plural(entry.cutCharacters, "character", "characters") +
           " left out).";
}

std::string dateLine(const DateAsText& entry, const std::optional<Format>& format, bool exported) {
    // Only an iCalendar export says where the text went; imports and other formats add nothing.
    const std::string where = !exported ? "" : format == Format::ICalendar ? " (in the description)" : "";
    return itemName(entry.item, format, exported) + ", " + entry.field + " \"" + entry.text + "\"" + where +
           ".";
}

// One point of the summary said of many items: each on a line of its own while they are few; past that,
// how many there are by field, a few of them as examples and the way to the rest.
template <typename Entry, typename Line>
void addItems(std::string& text, const std::string& heading, const std::vector<Entry>& entries, Line line,
              SummaryDetail detail) {
    // An empty list also comes through here and writes nothing, heading included. With the limit
    // at 5, five entries are all listed and a sixth switches to grouping.
    if (detail == SummaryDetail::Full || entries.size() <= kSummaryItemsInFull) {
        for (const Entry& entry : entries)
            text += heading + ": " + line(entry) + "\n";
        return;
    }
    std::vector<NamedCount> fields;
    for (const Entry& entry : entries)
        countName(fields, entry.field);
    // The number is of entries, not of distinct field names: two shortened fields of one card
    // count as two.
    text += heading + ": " + plural(entries.size(), "field", "fields") + ", by field: " + countsList(fields) +
            ". For example:\n";
    // No bounds check is needed while kSummaryExamples is not above kSummaryItemsInFull, as more
    // entries than that limit are present here. The same relation keeps the subtraction below from
    // wrapping: six entries give three examples and "3 more".
    for (std::size_t i = 0; i < kSummaryExamples; ++i)
        text += "    " + line(entries[i]) + "\n";
    text += "    ... and " + std::to_string(entries.size() - kSummaryExamples) + " more in the full list.\n";
}

} // namespace

// The places in added follow the order Phone, Planner, Journal. Settings have no place there and
// count as 0.
std::size_t ImportSummary::addedTo(store::Table table) const {
    switch (table) {
    case store::Table::Phone:
        return added[0];
    case store::Table::Planner:
        return added[1];
    case store::Table::Journal:
        return added[2];
    case store::Table::Config:
        break;
    }
    return 0;
}

// The reason has to read on after "as"; the caller adds the full stop.
std::string skippedText(const SkippedItems& skipped) {
    return plural(skipped.count, skipped.what, pluralOf(skipped.what)) + ", as " + skipped.reason;
}

std::string moduleTitle(store::Table table) {
    switch (table) {
    case store::Table::Phone:
        return "Phone/Address Book";
    case store::Table::Planner:
        return "Calendar/Scheduler";
    case store::Table::Journal:
        return "Journal/Diary";
    case store::Table::Config:
        break;
    }
    return "settings";
}

bool summaryGroupsItems(const ImportSummary& summary) {
    // These are the two lists summaryText hands to addItems, tested against the same limit. A
    // further list grouped there needs its test here too.
    return summary.shortened.size() > kSummaryItemsInFull || summary.datesAsText.size() > kSummaryItemsInFull;
}

std::string summaryText(const ImportSummary& summary, SummaryDetail detail) {
    if (!summary.succeeded())
        return summary.problem + "\n";
    std::string text = "Imported \"" + summary.file.string() + "\"";
    if (summary.format)
        text += " (" + std::string(formatTitle(*summary.format)) + ")";
    text += ": ";
    std::string added;
    for (store::Table table : store::kModuleTables) {
        const std::size_t count = summary.addedTo(table);
        if (count == 0)
            continue;
        // The first module with new records opens the phrase and later ones join it. Counts of 3,
        // 0 and 1 give "3 entries added to the Phone/Address Book and 1 to the Journal/Diary".
        added += (added.empty() ? plural(count, "entry", "entries") + " added to the "
                                : " and " + std::to_string(count) + " to the ") +
                 moduleTitle(table);
    }
    text += (added.empty() ? "nothing added" : added) + ".\n";
    if (summary.alreadyHere > 0)
        text += plural(summary.alreadyHere, "entry", "entries") + " already here, skipped.\n";
    for (const SkippedItems& skipped : summary.skipped)
        text += "Skipped: " + skippedText(skipped) + ".\n";
    // The lambdas below hold this by reference, which is enough because addItems calls them before
    // it returns.
    const auto& format = summary.format;
    addItems(
        text, "Shortened", summary.shortened,
        [&format](const ShortenedField& entry) { return shortenedLine(entry, format); }, detail);
    addItems(
        text, "Kept as text, not as a date", summary.datesAsText,
        [&format](const DateAsText& entry) { return dateLine(entry, format, false); }, detail);
    if (!summary.keptInNotes.empty())
        text += "Kept as lines of the notes: " + countsList(summary.keptInNotes) + ".\n";
    if (!summary.ignoredProperties.empty())
        text +=
            "Not imported (the organizer has no place for them): " + countsList(summary.ignoredProperties) +
            ".\n";
    if (!summary.unreadable.empty())
        text += "Not imported, as they could not be read: " + countsList(summary.unreadable) + ".\n";
    if (!summary.unknownColumns.empty()) {
        text += "Columns not imported (unknown names): ";
        // The std::string around the quote is needed: two plain character pointers cannot be
        // joined with +.
        for (std::size_t i = 0; i < summary.unknownColumns.size(); ++i)
            text += (i ? ", " : "") + std::string("\"") + summary.unknownColumns[i] + "\"";
        text += ".\n";
    }
    for (const std::string& notice : summary.notices)
        text += notice + "\n";
    return text;
}

std::string summaryText(const ExportSummary& summary) {
    if (!summary.succeeded())
        return summary.problem + "\n";
    std::string text = "Exported the " + moduleTitle(summary.table) + " to \"" + summary.file.string() +
                       "\" (" + std::string(formatTitle(summary.format)) +
                       "): " + plural(summary.written, "entry", "entries") + " written.\n";
    if (summary.skippedEmpty > 0)
        text += "Skipped: " + plural(summary.skippedEmpty, "empty record", "empty records") + ".\n";
    // Exports have no grouped form, so every date is listed however many there are.
    for (const DateAsText& entry : summary.datesAsText)
        text += "Kept as text, not as a date: " + dateLine(entry, summary.format, true) + "\n";
    // An empty text means no date was typed; otherwise the typed text is quoted, so the user can
    // find and correct it in the record.
    for (const DateAsText& entry : summary.undatedAppointments)
        text += "Written as a journal entry (VJOURNAL), as " +
                (entry.text.empty() ? std::string("it has no date")
                                    : "its date \"" + entry.text + "\" cannot be read as one") +
                ": " + itemName(entry.item, summary.format, true) + ".\n";
    for (const std::string& notice : summary.notices)
        text += notice + "\n";
    return text;
}

} // namespace formats
