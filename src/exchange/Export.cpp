#include "exchange/Export.h"

#include "exchange/CalendarModules.h"
#include "exchange/CsvModules.h"
#include "exchange/PhoneVCard.h"
#include "exchange/Text.h"
#include "store/Scan.h"
#include "store/Settings.h"
#include "store/WholeFileWrite.h"

#include <cstring>

namespace exchange {
namespace {

ExportSummary refused(ExportSummary summary, const std::string& why) {
    summary.problem = "The " + moduleTitle(summary.table) + " cannot be exported to \"" +
                      summary.file.string() + "\": " + why + ".";
    return summary;
}

// A record without any text (notes holding only the blank Save writes count as empty) is not exported.
bool hasText(store::Table table, const std::vector<std::string>& record) {
    const auto& fields = moduleFields(table);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (record[i].empty() || (isNotesField(fields[i]) && record[i] == " "))
            continue;
        return true;
    }
    return false;
}

bool isTheDatabase(const std::filesystem::path& file, const std::filesystem::path& database) {
    std::error_code error;
    return std::filesystem::exists(file, error) && std::filesystem::equivalent(file, database, error);
}

} // namespace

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

ExportSummary exportModule(store::Connection& connection, store::Table table, Format format,
                           const std::filesystem::path& file) {
    ExportSummary summary;
    summary.file = file;
    summary.table = table;
    summary.format = format;
    if (table == store::Table::Config)
        return refused(summary, "the settings are not a module");
    if (!canExport(table, format))
        return refused(summary, std::string(formatTitle(format)) + " does not hold its entries (use " +
                                    (table == store::Table::Phone ? "vcard" : "ical") + " or csv)");
    if (isTheDatabase(file, connection.path()))
        return refused(summary, "that is the organizer database itself");

    const auto read = store::readRecords(connection, table, moduleFieldNames(table));
    if (!read)
        return refused(summary, "the table " + std::string(store::tableName(table)) + " cannot be read");
    std::vector<std::vector<std::string>> records;
    std::vector<int> numbers;
    for (std::size_t r = 0; r < read->size(); ++r) {
        if (!hasText(table, (*read)[r])) {
            ++summary.skippedEmpty;
            continue;
        }
        records.push_back((*read)[r]);
        numbers.push_back(static_cast<int>(r + 1));
    }
    const Captions captions = captionsOf(store::readSettings(connection));

    std::string text;
    switch (format) {
    case Format::VCard:
        text = phoneRecordsToVCard(records, numbers, captions, summary);
        break;
    case Format::ICalendar:
        text = writeCalendar(
            moduleRecordsToCalendar(table, records, numbers, connection.path().string(), captions, summary));
        break;
    case Format::Csv:
        text = moduleRecordsToCsv(table, records, captions);
        break;
    }
    // Whole or not at all, with the system's reason when it cannot be written ("No space left on device").
    if (const int failure = store::writeFileWhole(file, text, store::LinkName::WriteWhereItLeads);
        failure != 0)
        return refused(summary, "the file cannot be written (" + std::string(std::strerror(failure)) + ")");
    summary.written = records.size();
    return summary;
}

} // namespace exchange
