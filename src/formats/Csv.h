#pragma once

#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

// One row of a CSV file and the line it begins on.
struct CsvRow {
    int line = 0;
    std::vector<std::string> fields;
};

// A CSV file (RFC 4180): the header row, then the rows, each with as many fields as the header.
struct CsvTable {
    char delimiter = ',';
    std::vector<std::string> header;
    std::vector<CsvRow> rows;
    std::size_t raggedRows = 0;       // rows that had more or fewer fields than the header
    std::size_t fieldsPastHeader = 0; // fields with text beyond the header's last column, not kept
};

// The outcome of reading: the table, or the problem with the line it is on ("line 4: ...").
struct CsvRead {
    CsvTable table;
    std::string problem;
};

// Reads UTF-8 CSV text. Fields are separated by commas (or, when the header row holds no comma, by
// semicolons or tabs, as some spreadsheets write them); a field in double quotes may hold separators,
// line breaks and doubled quotes. Blank lines are skipped. A row with fewer fields than the header gets
// empty ones, a row with more loses the extra ones (counted). A quote left open and text after a closing
// quote are problems. A stop asked ends the reading early with the problem "the reading was cancelled".
CsvRead readCsv(std::string_view text, const std::stop_token& stop = {});

// One CSV record with its CR LF: a field is quoted when it holds a comma, a quote, a line break or blanks
// at either end, with its quotes doubled.
std::string csvRecord(const std::vector<std::string>& fields);

} // namespace formats
