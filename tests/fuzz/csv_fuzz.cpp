// libFuzzer target: the CSV reader and writer, and the records of whichever module the header names.
#include "exchange/Csv.h"
#include "exchange/CsvModules.h"
#include "exchange/Draft.h"
#include "exchange/ModuleFields.h"
#include "exchange/Text.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const exchange::CsvRead read = exchange::readCsv(text);
    if (!read.problem.empty())
        return 0;
    const exchange::CsvTable& table = read.table;
    for (const exchange::CsvRow& row : table.rows)
        check(row.fields.size() == table.header.size() && row.line >= 2);

    // Written out and read again, a table of two or more columns is the same table (one column has no
    // separator to tell an empty field from a blank line).
    if (table.header.size() >= 2) {
        std::string written = exchange::csvRecord(table.header);
        for (const exchange::CsvRow& row : table.rows)
            written += exchange::csvRecord(row.fields);
        const exchange::CsvRead again = exchange::readCsv(written);
        check(again.problem.empty());
        check(again.table.header == table.header);
        check(again.table.rows.size() == table.rows.size());
        for (std::size_t r = 0; r < table.rows.size(); ++r)
            check(again.table.rows[r].fields == table.rows[r].fields);
    }

    if (!exchange::isValidUtf8(text))
        return 0;
    const exchange::Captions captions{"Nickname", "E-mail", "Reminder", "Mood"};
    const exchange::CsvModuleChoice module = exchange::moduleOfCsvHeader(table.header, captions);
    if (!module.problem.empty())
        return 0;
    exchange::ImportSummary summary;
    exchange::ImportContext context(captions, summary);
    const auto records = exchange::moduleRecordsFromCsv(module.table, table, context);
    const auto& fields = exchange::moduleFields(module.table);
    for (const auto& record : records) {
        check(record.size() == fields.size());
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i].limit > 0)
                check(exchange::utf16Length(record[i]) <= static_cast<std::size_t>(fields[i].limit));
    }
    return 0;
}
