#include "exchange/Import.h"

#include "exchange/CalendarModules.h"
#include "exchange/Csv.h"
#include "exchange/CsvModules.h"
#include "exchange/InputFile.h"
#include "exchange/PhoneVCard.h"
#include "exchange/Text.h"
#include "exchange/VCard.h"
#include "store/Append.h"
#include "store/Settings.h"

namespace exchange {
namespace {

ImportSummary refused(const std::filesystem::path& file, std::optional<Format> format,
                      const std::string& why) {
    ImportSummary summary;
    summary.file = file;
    summary.format = format;
    summary.problem = "The file \"" + file.string() + "\" cannot be imported: " + why + ".";
    return summary;
}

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

// Whatever a reader gave, the database gets UTF-8 only: in a field that is not, each stray byte is
// replaced, and the summary says how many fields were mended.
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

store::NewRecords batch(store::Table table, std::vector<std::vector<std::string>> records) {
    return {table, moduleFieldNames(table), std::move(records)};
}

} // namespace

ImportSummary importFile(store::Connection& connection, const std::filesystem::path& file) {
    return addReadImport(connection, readImportFile(file, captionsOf(store::readSettings(connection))));
}

ReadImport readImportFile(const std::filesystem::path& file, const Captions& captions,
                          const std::stop_token& stop) {
    InputText input = readInputFile(file, stop);
    if (!input.problem.empty())
        return {refused(file, std::nullopt, input.problem), {}};
    const Format format = formatOfText(input.text);

    ReadImport result;
    ImportSummary& summary = result.summary;
    summary.file = file;
    summary.format = format;
    if (!input.notice.empty())
        summary.notices.push_back(input.notice);
    ImportContext context(captions, summary, stop);
    // One kind of line end for every reader: a fold after CR CR LF or a lone CR still continues its line.
    if (input.text.find('\r') != std::string::npos)
        input.text = unixLineBreaks(input.text);

    std::vector<store::NewRecords>& batches = result.batches;
    switch (format) {
    case Format::VCard: {
        const VCardRead read = readVCards(input.text, stop);
        if (!read.problem.empty())
            return {refused(file, format, read.problem), {}};
        if (read.cards.empty())
            return {refused(file, format, "it holds no cards"), {}};
        batches.push_back(batch(store::Table::Phone, phoneRecordsFromVCards(read.cards, context)));
        break;
    }
    case Format::ICalendar: {
        readAsUtf8(input.text, summary);
        const CalendarRead read = readCalendar(input.text);
        if (!read.problem.empty())
            return {refused(file, format, read.problem), {}};
        summary.skipped = read.skipped;
        batches.push_back(
            batch(store::Table::Planner, moduleRecordsFromCalendar(store::Table::Planner, read, context)));
        batches.push_back(
            batch(store::Table::Journal, moduleRecordsFromCalendar(store::Table::Journal, read, context)));
        break;
    }
    case Format::Csv: {
        readAsUtf8(input.text, summary);
        const CsvRead read = readCsv(input.text, stop);
        if (!read.problem.empty())
            return {refused(file, format, read.problem), {}};
        if (read.table.raggedRows > 0)
            summary.notices.push_back(raggedRowsNotice(read.table));
        const CsvModuleChoice module = moduleOfCsvHeader(read.table.header, context.captions());
        if (!module.problem.empty())
            return {refused(file, std::nullopt, module.problem), {}};
        batches.push_back(batch(module.table, moduleRecordsFromCsv(module.table, read.table, context)));
        break;
    }
    }

    // A mapping cut short by the stop gives only some of the entries: none is kept.
    if (stop.stop_requested())
        return {refused(file, format, kReadingCancelled), {}};
    std::size_t total = 0;
    for (const store::NewRecords& records : batches)
        total += records.records.size();
    if (total == 0) {
        std::string why = "it holds no entries the organizer keeps";
        if (!summary.skipped.empty())
            why += " (skipped: " + skippedList(summary.skipped) + ")";
        return {refused(file, format, why), {}};
    }
    return result;
}

ImportSummary addReadImport(store::Connection& connection, ReadImport read) {
    ImportSummary summary = std::move(read.summary);
    if (!summary.succeeded())
        return summary;
    std::vector<store::NewRecords>& batches = read.batches;
    mendInvalidUtf8(batches, summary);
    // Nothing was added: only the file, its format and the problem are told.
    const auto failed = [&summary](std::string problem) {
        ImportSummary told;
        told.file = summary.file;
        told.format = summary.format;
        told.problem = std::move(problem);
        return told;
    };
    const std::string entries = "The entries of \"" + summary.file.string() + "\"";
    const std::string database = "the organizer database \"" + connection.path().string() + "\"";
    // A file whose whole-file check is still running is written once it passes; one that failed never.
    if (!connection.admitWrite())
        return failed(entries + " cannot be added: " + database +
                      " did not pass its check of the whole file. Nothing was added.");
    const store::AppendOutcome outcome = store::appendRecords(connection, batches);
    if (!outcome.succeeded())
        return failed(entries + " could not be added to " + database + ": " + outcome.problem +
                      ". Nothing was added.");
    for (const store::NewRecords& records : batches) {
        const int index = records.table == store::Table::Phone     ? 0
                          : records.table == store::Table::Planner ? 1
                                                                   : 2;
        summary.added[index] += records.records.size();
        // Record sources over this connection read the table's rows again when they next refresh.
        if (!records.records.empty())
            connection.noteRowsAddedOrRemoved(records.table);
    }
    return summary;
}

} // namespace exchange
