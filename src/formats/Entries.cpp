#include "formats/Entries.h"

#include "formats/CalendarModules.h"
#include "formats/Csv.h"
#include "formats/CsvModules.h"
#include "formats/InputFile.h"
#include "formats/PhoneVCard.h"
#include "formats/Text.h"
#include "formats/VCard.h"

#include <QCoreApplication>

namespace formats {
namespace {

std::string skippedList(const std::vector<SkippedItems>& skipped) {
    std::string text;
    for (const SkippedItems& entry : skipped)
        text += (text.empty() ? "" : "; ") + skippedText(entry);
    return text;
}

// Spreadsheets and calendar programs on Windows write their own code page; that is what a text that is not
// UTF-8 most likely is.
void readAsUtf8(std::string& text, ImportSummary& summary) {
    if (isValidUtf8(text))
        return;
    text = fromWindows1252(text);
    summary.notices.push_back("The file is not UTF-8; it was read as Windows-1252 text.");
}

std::string raggedRowsNotice(std::size_t raggedRows, std::size_t fieldsPastHeader) {
    std::string notice = std::to_string(raggedRows) + (raggedRows == 1 ? " row had" : " rows had") +
                         " more or fewer fields than the header; what they had was read.";
    if (fieldsPastHeader > 0)
        notice += " " + std::to_string(fieldsPastHeader) + (fieldsPastHeader == 1 ? " field" : " fields") +
                  " past the header's last column held text that was not imported.";
    return notice;
}

// Cards written inside other cards are entries of their own; the summary says so, lest the count of
// entries surprise.
std::string innerCardsNotice(std::size_t inner, int firstLine) {
    if (inner == 0)
        return {};
    return inner == 1 ? "1 card was written inside another card (line " + std::to_string(firstLine) +
                            "); it was read as a card of its own."
                      : std::to_string(inner) + " cards were written inside other cards (the first at line " +
                            std::to_string(firstLine) + "); each was read as a card of its own.";
}

std::string_view trimmedLine(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    return line;
}

// What makes a text that begins like a calendar one the organizer does not read: events without the
// calendar around them, or the older vCalendar 1.0. Empty for an iCalendar text.
std::string calendarKindProblem(std::string_view text) {
    bool calendar = false;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = trimmedLine(text.substr(start, end - start));
        start = end + 1;
        if (store::equalsIgnoringCase(line, "BEGIN:VCALENDAR"))
            calendar = true;
        else if (calendar && store::equalsIgnoringCase(line, "VERSION:1.0"))
            return QCoreApplication::translate(
                       "formats::Entries",
                       "it is a vCalendar 1.0 file, an older calendar format the organizer "
                       "does not read (save it as iCalendar, version 2.0)")
                .toStdString();
        else if (!line.empty() && (!calendar || store::equalsIgnoringCase(line.substr(0, 6), "BEGIN:")))
            break; // the calendar's version comes before its first component
    }
    if (!calendar)
        return QCoreApplication::translate(
                   "formats::Entries",
                   "it is not a calendar (no BEGIN:VCALENDAR): its events are not inside a "
                   "calendar")
            .toStdString();
    return {};
}

EntriesRead refused(std::optional<Format> format, std::string why) {
    return {format, std::move(why), {}};
}

// Each card is mapped as soon as it is read and only its record is kept: a big address book is never held
// as parsed cards as well as text and records.
EntriesRead readCards(const std::string& text, ImportContext& context, const std::stop_token& stop) {
    store::NewRecords phones{store::Table::Phone, moduleFieldNames(store::Table::Phone), {}};
    PhoneCardMapping mapping(context);
    std::size_t cards = 0;
    std::size_t innerCards = 0;
    int firstInnerLine = 0;
    const VCardRead read = forEachVCard(text, stop, [&](const VCard& card) {
        ++cards;
        if (card.outerLine > 0 && innerCards++ == 0)
            firstInnerLine = card.line;
        std::string uid;
        if (std::vector<std::string> record = mapping.record(card, &uid); !record.empty()) {
            phones.records.push_back(record);
            phones.uids.push_back(std::move(uid));
        }
    });
    if (!read.problem.empty())
        return refused(Format::VCard, read.problem);
    if (cards == 0)
        return refused(Format::VCard, "it holds no cards");
    if (const std::string notice = innerCardsNotice(innerCards, firstInnerLine); !notice.empty())
        context.summary().notices.push_back(notice);
    if (read.cardsReadAsWindows1252 > 0)
        context.summary().notices.push_back(
            std::to_string(read.cardsReadAsWindows1252) +
            (read.cardsReadAsWindows1252 == 1 ? " card has" : " cards have") +
            " 8-bit text without a character set; it was read as Windows-1252.");
    EntriesRead entries{Format::VCard, {}, {}};
    entries.batches.push_back(std::move(phones));
    return entries;
}

} // namespace

EntriesRead readEntries(std::string text, const Captions& captions, ImportSummary& summary,
                        const std::stop_token& stop) {
    const Format format = formatOfText(text);
    ImportContext context(captions, summary, stop);
    // One kind of line end for every reader: a fold after CR CR LF or a lone CR still continues its line.
    // In place: a big file is not held twice.
    toUnixLineBreaks(text);

    EntriesRead result{format, {}, {}};
    std::vector<store::NewRecords>& batches = result.batches;
    switch (format) {
    case Format::VCard: {
        EntriesRead read = readCards(text, context, stop);
        if (!read.problem.empty())
            return read;
        batches = std::move(read.batches);
        break;
    }
    case Format::ICalendar: {
        if (std::string problem = calendarKindProblem(text); !problem.empty())
            return refused(format, problem);
        readAsUtf8(text, summary);
        // Each entry is mapped as soon as it is read; what the reading says comes before what the mapping
        // says in the summary.
        const std::size_t noticesBefore = summary.notices.size();
        CalendarRecords records(context);
        const CalendarRead read = forEachCalendarItem(
            text, stop, [&records](const CalendarItem& item, bool ours) { records.add(item, ours); });
        if (!read.problem.empty())
            return refused(format, read.problem);
        summary.skipped.insert(summary.skipped.begin(), read.skipped.begin(), read.skipped.end());
        summary.unreadable = read.unreadable;
        std::vector<std::string> zoneNotices;
        for (const NamedCount& zone : read.unknownZones)
            zoneNotices.push_back("The time zone " + quotedPiece(zone.name) + " of " +
                                  std::to_string(zone.count) + (zone.count == 1 ? " time" : " times") +
                                  " is neither in the file nor a zone this computer knows; "
                                  "they were read as local time.");
        for (const std::string& zone : read.unusableZones)
            zoneNotices.push_back("The time zone " + quotedPiece(zone) +
                                  " changes its offset more often than time zones do; its times were "
                                  "taken as written.");
        summary.notices.insert(summary.notices.begin() + static_cast<std::ptrdiff_t>(noticesBefore),
                               zoneNotices.begin(), zoneNotices.end());
        batches = records.take();
        break;
    }
    case Format::Csv: {
        readAsUtf8(text, summary);
        CsvReader reader(text, stop);
        if (!reader.problem().empty())
            return refused(format, reader.problem());
        const CsvModuleChoice module = moduleOfCsvHeader(reader.header(), context.captions());
        CsvRow row;
        if (!module.problem.empty()) {
            // A fault further on in the file is told first: it is what makes it no CSV file at all.
            while (reader.next(row)) {
            }
            return refused(reader.problem().empty() ? std::nullopt : std::optional(format),
                           reader.problem().empty() ? module.problem : reader.problem());
        }
        // Each row is mapped as soon as it is read; the count of ragged rows, known at the end, comes
        // before what the mapping says.
        const std::size_t noticesBefore = summary.notices.size();
        CsvRecords records(module.table, reader.header(), context);
        while (reader.next(row))
            records.add(row);
        if (!reader.problem().empty())
            return refused(format, reader.problem());
        if (reader.raggedRows() > 0)
            summary.notices.insert(summary.notices.begin() + static_cast<std::ptrdiff_t>(noticesBefore),
                                   raggedRowsNotice(reader.raggedRows(), reader.fieldsPastHeader()));
        batches.push_back({module.table, moduleFieldNames(module.table), records.take()});
        break;
    }
    }

    // A mapping cut short by the stop gives only some of the entries: none is kept.
    if (stop.stop_requested())
        return refused(format, kReadingCancelled);
    std::size_t total = 0;
    for (const store::NewRecords& records : batches)
        total += records.records.size();
    if (total == 0) {
        std::string why = "it holds no entries the organizer keeps";
        if (!summary.skipped.empty())
            why += " (skipped: " + skippedList(summary.skipped) + ")";
        return refused(format, why);
    }
    return result;
}

void mendInvalidUtf8(std::vector<store::NewRecords>& batches, ImportSummary& summary) {
    std::size_t mended = 0;
    for (store::NewRecords& batch : batches) {
        const auto valid = [&batch](std::size_t r) {
            for (std::string_view text : batch.records[r])
                if (!isValidUtf8(text))
                    return false;
            return true;
        };
        std::size_t r = 0;
        while (r < batch.records.size() && valid(r))
            ++r;
        if (r == batch.records.size())
            continue;
        // Rare: the records are written anew, mended, only when one needs it.
        store::RecordTexts repaired;
        for (std::size_t i = 0; i < batch.records.size(); ++i) {
            std::vector<std::string> record;
            for (std::string_view text : batch.records[i]) {
                const bool bad = !isValidUtf8(text);
                record.push_back(bad ? repairedUtf8(text) : std::string(text));
                mended += bad;
            }
            repaired.push_back(record);
        }
        batch.records = std::move(repaired);
    }
    if (mended > 0)
        summary.notices.push_back(
            std::to_string(mended) + (mended == 1 ? " field" : " fields") +
            " held bytes that are not characters; each such byte was replaced by \"\uFFFD\".");
}

bool canExport(store::Table table, Format format) {
    switch (table) {
    case store::Table::Phone:
        return format == Format::VCard || format == Format::Csv;
    case store::Table::Planner:
    case store::Table::Journal:
        return format == Format::ICalendar || format == Format::Csv;
    case store::Table::Config:
        break;
    }
    return false;
}

bool hasText(store::Table table, const std::vector<std::string>& record) {
    const auto fields = moduleFields(table);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (record[i].empty() || (fields[i].isNotes() && record[i] == " "))
            continue;
        return true;
    }
    return false;
}

std::string writeEntries(store::Table table, Format format,
                         const std::vector<std::vector<std::string>>& records,
                         const std::vector<int>& numbers, const std::vector<std::string>& uids,
                         const Captions& captions, ExportSummary& summary) {
    switch (format) {
    case Format::VCard:
        return phoneRecordsToVCard(records, numbers, uids, captions, summary);
    case Format::ICalendar:
        return writeCalendar(moduleRecordsToCalendar(table, records, numbers, uids, captions, summary));
    case Format::Csv:
        return moduleRecordsToCsv(table, records, captions);
    }
    return {};
}

} // namespace formats
