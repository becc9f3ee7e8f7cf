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

EntriesRead refused(std::optional<Format> format, std::string why) {
    return {format, std::move(why), {}};
}

store::NewRecords batch(store::Table table, const std::vector<std::vector<std::string>>& records) {
    store::NewRecords batch{table, moduleFieldNames(table), {}};
    for (const std::vector<std::string>& record : records)
        batch.records.push_back(record);
    return batch;
}

// Each card is mapped as soon as it is read and only its record is kept: a big address book is never held
// as parsed cards as well as text and records.
EntriesRead readCards(const std::string& text, ImportContext& context, const std::stop_token& stop) {
    store::NewRecords phones{store::Table::Phone, moduleFieldNames(store::Table::Phone), {}};
    PhoneCardMapping mapping(context);
    std::size_t cards = 0;
    const std::string problem = forEachVCard(text, stop, [&](const VCard& card) {
        ++cards;
        if (std::vector<std::string> record = mapping.record(card); !record.empty())
            phones.records.push_back(record);
    });
    if (!problem.empty())
        return refused(Format::VCard, problem);
    if (cards == 0)
        return refused(Format::VCard, "it holds no cards");
    EntriesRead read{Format::VCard, {}, {}};
    read.batches.push_back(std::move(phones));
    return read;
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
        readAsUtf8(text, summary);
        const CalendarRead read = readCalendar(text);
        if (!read.problem.empty())
            return refused(format, read.problem);
        summary.skipped = read.skipped;
        batches.push_back(
            batch(store::Table::Planner, moduleRecordsFromCalendar(store::Table::Planner, read, context)));
        batches.push_back(
            batch(store::Table::Journal, moduleRecordsFromCalendar(store::Table::Journal, read, context)));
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
        batches.push_back({module.table, moduleFieldNames(module.table),
                           moduleRecordsFromCsv(module.table, read.table, context)});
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
                         const std::vector<int>& numbers, const Captions& captions, std::string_view uidSeed,
                         ExportSummary& summary) {
    switch (format) {
    case Format::VCard:
        return phoneRecordsToVCard(records, numbers, captions, summary);
    case Format::ICalendar:
        return writeCalendar(
            moduleRecordsToCalendar(table, records, numbers, std::string(uidSeed), captions, summary));
    case Format::Csv:
        return moduleRecordsToCsv(table, records, captions);
    }
    return {};
}

} // namespace formats
