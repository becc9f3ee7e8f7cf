#include "formats/Summary.h"

namespace formats {
namespace {

std::string plural(std::size_t count, const std::string& one, const std::string& many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "entry" -> "entries", "card" -> "cards".
std::string pluralOf(const std::string& word) {
    if (word.size() > 1 && word.back() == 'y' &&
        std::string("aeiou").find(word[word.size() - 2]) == std::string::npos)
        return word.substr(0, word.size() - 1) + "ies";
    return word + "s";
}

// What one item of the file or module is called in a summary.
std::string itemKind(const std::optional<Format>& format, store::Table table, bool exported) {
    if (exported)
        return "record";
    if (format == Format::VCard)
        return "card";
    if (format == Format::Csv)
        return "row";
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

std::string countsList(const std::vector<NamedCount>& counts) {
    std::string text;
    for (const NamedCount& entry : counts)
        text += (text.empty() ? "" : ", ") + entry.name + " (" + std::to_string(entry.count) + ")";
    return text;
}

void addShortened(std::string& text, const std::vector<ShortenedField>& shortened,
                  const std::optional<Format>& format) {
    for (const ShortenedField& entry : shortened) {
        text += "Shortened: " + itemName(entry.item, format, false) + ", " + entry.field;
        if (!entry.notesField.empty())
            text += " keeps what fits; the whole text is in " + entry.notesField + ".\n";
        else
            text += " was cut to its limit (" + plural(entry.cutCharacters, "character", "characters") +
                    " left out).\n";
    }
}

void addDates(std::string& text, const std::vector<DateAsText>& dates, const std::optional<Format>& format,
              bool exported) {
    const std::string where = !exported ? "" : format == Format::ICalendar ? " (in the description)" : "";
    for (const DateAsText& entry : dates)
        text += "Kept as text, not as a date: " + itemName(entry.item, format, exported) + ", " +
                entry.field + " \"" + entry.text + "\"" + where + ".\n";
}

} // namespace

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

std::string summaryText(const ImportSummary& summary) {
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
        added += (added.empty() ? plural(count, "entry", "entries") + " added to the "
                                : " and " + std::to_string(count) + " to the ") +
                 moduleTitle(table);
    }
    text += (added.empty() ? "nothing added" : added) + ".\n";
    if (summary.alreadyHere > 0)
        text += plural(summary.alreadyHere, "entry", "entries") + " already here, skipped.\n";
    for (const SkippedItems& skipped : summary.skipped)
        text += "Skipped: " + skippedText(skipped) + ".\n";
    addShortened(text, summary.shortened, summary.format);
    addDates(text, summary.datesAsText, summary.format, false);
    if (!summary.keptInNotes.empty())
        text += "Kept as lines of the notes: " + countsList(summary.keptInNotes) + ".\n";
    if (!summary.ignoredProperties.empty())
        text +=
            "Not imported (the organizer has no place for them): " + countsList(summary.ignoredProperties) +
            ".\n";
    if (!summary.unknownColumns.empty()) {
        text += "Columns not imported (unknown names): ";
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
    addDates(text, summary.datesAsText, summary.format, true);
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
