#include "exchange/Export.h"

#include "formats/Entries.h"
#include "store/Scan.h"
#include "store/Settings.h"
#include "store/WholeFileWrite.h"

#include <cstring>

namespace exchange {
namespace {

formats::ExportSummary refused(formats::ExportSummary summary, const std::string& why) {
    summary.problem = "The " + formats::moduleTitle(summary.table) + " cannot be exported to \"" +
                      summary.file.string() + "\": " + why + ".";
    return summary;
}

bool isTheDatabase(const std::filesystem::path& file, const std::filesystem::path& database) {
    std::error_code error;
    return std::filesystem::exists(file, error) && std::filesystem::equivalent(file, database, error);
}

} // namespace

formats::ExportSummary exportModule(store::Connection& connection, store::Table table, formats::Format format,
                                    const std::filesystem::path& file) {
    formats::ExportSummary summary;
    summary.file = file;
    summary.table = table;
    summary.format = format;
    if (table == store::Table::Config)
        return refused(summary, "the settings are not a module");
    if (!formats::canExport(table, format))
        return refused(summary, std::string(formats::formatTitle(format)) +
                                    " does not hold its entries (use " +
                                    (table == store::Table::Phone ? "vcard" : "ical") + " or csv)");
    if (isTheDatabase(file, connection.path()))
        return refused(summary, "that is the organizer database itself");

    const auto read = store::readRecords(connection, table, formats::moduleFieldNames(table));
    if (!read)
        return refused(summary, "the table " + std::string(store::tableName(table)) + " cannot be read");
    std::vector<std::vector<std::string>> records;
    std::vector<int> numbers;
    for (std::size_t r = 0; r < read->size(); ++r) {
        if (!formats::hasText(table, (*read)[r])) {
            ++summary.skippedEmpty;
            continue;
        }
        records.push_back((*read)[r]);
        numbers.push_back(static_cast<int>(r + 1));
    }
    const formats::Captions captions = formats::captionsOf(store::readSettings(connection));

    const std::string text =
        formats::writeEntries(table, format, records, numbers, captions, connection.path().string(), summary);
    // Whole or not at all, with the system's reason when it cannot be written ("No space left on device").
    if (const int failure = store::writeFileWhole(file, text, store::LinkName::WriteWhereItLeads);
        failure != 0)
        return refused(summary, "the file cannot be written (" + std::string(std::strerror(failure)) + ")");
    summary.written = records.size();
    return summary;
}

} // namespace exchange
