// libFuzzer target: the CSV reader and writer, and the records of whichever module the header names.
#include "formats/Csv.h"
#include "formats/CsvModules.h"
#include "formats/Draft.h"
#include "formats/ModuleFields.h"
#include "formats/Text.h"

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
    const formats::CsvRead read = formats::readCsv(text);
    if (!read.problem.empty())
        return 0;
    const formats::CsvTable& table = read.table;
    for (const formats::CsvRow& row : table.rows)
        check(row.fields.size() == table.header.size() && row.line >= 2);

    // Written out and read again, a table of two or more columns is the same table (one column has no
    // separator to tell an empty field from a blank line).
    if (table.header.size() >= 2) {
        std::string written = formats::csvRecord(table.header);
        for (const formats::CsvRow& row : table.rows)
            written += formats::csvRecord(row.fields);
        const formats::CsvRead again = formats::readCsv(written);
        check(again.problem.empty());
        check(again.table.header == table.header);
        check(again.table.rows.size() == table.rows.size());
        for (std::size_t r = 0; r < table.rows.size(); ++r)
            check(again.table.rows[r].fields == table.rows[r].fields);
    }

    if (!formats::isValidUtf8(text))
        return 0;
    const formats::Captions captions{"Nickname", "E-mail", "Reminder", "Mood"};
    const formats::CsvModuleChoice module = formats::moduleOfCsvHeader(table.header, captions);
    if (!module.problem.empty())
        return 0;
    formats::ImportSummary summary;
    formats::ImportContext context(captions, summary);
    const auto records = formats::moduleRecordsFromCsv(module.table, table, context);
    const auto fields = formats::moduleFields(module.table);
    for (std::size_t r = 0; r < records.size(); ++r) {
        const std::vector<std::string_view> record = records[r];
        check(record.size() == fields.size());
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i].limit > 0)
                check(formats::utf16Length(record[i]) <= static_cast<std::size_t>(fields[i].limit));
    }
    return 0;
}
