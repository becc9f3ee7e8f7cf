#include "formats/Entries.h"

#include "formats/CalendarModules.h"
#include "formats/Csv.h"
#include "formats/CsvModules.h"
#include "formats/InputFile.h"
#include "formats/PhoneVCard.h"
#include "formats/Text.h"
#include "formats/VCard.h"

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

std::string raggedRowsNotice(const CsvTable& table) {
    std::string notice = std::to_string(table.raggedRows) +
                         (table.raggedRows == 1 ? " row had" : " rows had") +
                         " more or fewer fields than the header; what they had was read.";
    if (table.fieldsPastHeader > 0)
        notice += " " + std::to_string(table.fieldsPastHeader) +
                  (table.fieldsPastHeader == 1 ? " field" : " fields") +
                  " past the header's last column held text that was not imported.";
    return notice;
}

store::NewRecords batch(store::Table table, std::vector<std::vector<std::string>> records,
                        std::vector<std::string> uids = {}) {
    return {table, moduleFieldNames(table), std::move(records), std::move(uids)};
}

EntriesRead refused(std::optional<Format> format, std::string why) {
    return {format, std::move(why), {}};
}

} // namespace

EntriesRead readEntries(std::string text, const Captions& captions, ImportSummary& summary,
                        const std::stop_token& stop) {
    const Format format = formatOfText(text);
    ImportContext context(captions, summary, stop);
    // One kind of line end for every reader: a fold after CR CR LF or a lone CR still continues its line.
    if (text.find('\r') != std::string::npos)
        text = unixLineBreaks(text);

    EntriesRead result{format, {}, {}};
    std::vector<store::NewRecords>& batches = result.batches;
    switch (format) {
    case Format::VCard: {
        const VCardRead read = readVCards(text, stop);
        if (!read.problem.empty())
            return refused(format, read.problem);
        if (read.cards.empty())
            return refused(format, "it holds no cards");
        std::vector<std::string> uids;
        auto records = phoneRecordsFromVCards(read.cards, context, &uids);
        batches.push_back(batch(store::Table::Phone, std::move(records), std::move(uids)));
        break;
    }
    case Format::ICalendar: {
        readAsUtf8(text, summary);
        const CalendarRead read = readCalendar(text);
        if (!read.problem.empty())
            return refused(format, read.problem);
        summary.skipped = read.skipped;
        for (store::Table table : {store::Table::Planner, store::Table::Journal}) {
            std::vector<std::string> uids;
            auto records = moduleRecordsFromCalendar(table, read, context, &uids);
            batches.push_back(batch(table, std::move(records), std::move(uids)));
        }
        break;
    }
    case Format::Csv: {
        readAsUtf8(text, summary);
        const CsvRead read = readCsv(text, stop);
        if (!read.problem.empty())
            return refused(format, read.problem);
        if (read.table.raggedRows > 0)
            summary.notices.push_back(raggedRowsNotice(read.table));
        const CsvModuleChoice module = moduleOfCsvHeader(read.table.header, context.captions());
        if (!module.problem.empty())
            return refused(std::nullopt, module.problem);
        batches.push_back(batch(module.table, moduleRecordsFromCsv(module.table, read.table, context)));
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
    for (store::NewRecords& records : batches)
        for (std::vector<std::string>& record : records.records)
            for (std::string& text : record)
                if (!isValidUtf8(text)) {
                    text = repairedUtf8(text);
                    ++mended;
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
    const auto& fields = moduleFields(table);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (record[i].empty() || (isNotesField(fields[i]) && record[i] == " "))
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
