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

// Reads UTF-8 CSV text row by row, holding one row at a time. Fields are separated by commas (or, when the
// header row holds no comma, by semicolons or tabs, as some spreadsheets write them); a field in double
// quotes may hold separators, line breaks and doubled quotes. Blank lines are skipped. A row with fewer
// fields than the header gets empty ones, a row with more loses the extra ones (counted). A quote left open
// and text after a closing quote are problems. A stop asked ends the reading early with the problem "the
// reading was cancelled".
class CsvReader {
public:
    // Reads the header row; without one, or when it cannot be read, problem() says why.
    CsvReader(std::string_view text, const std::stop_token& stop);

    char delimiter() const { return delimiter_; }
    // The header's names, blanks off their ends.
    const std::vector<std::string>& header() const { return header_; }
    // The next row, as many fields as the header; false at the end of the text and on a problem.
    bool next(CsvRow& row);
    // What ended the reading early, with its line ("line 4: ..."); empty while all is well.
    const std::string& problem() const { return problem_; }
    std::size_t raggedRows() const { return raggedRows_; }
    std::size_t fieldsPastHeader() const { return fieldsPastHeader_; }

private:
    bool nextRecord(CsvRow& row);

    std::string_view text_;
    std::stop_token stop_;
    char delimiter_ = ',';
    std::vector<std::string> header_;
    std::size_t at_ = 0;
    int line_ = 1;
    std::string problem_;
    std::size_t raggedRows_ = 0;
    std::size_t fieldsPastHeader_ = 0;
};

// The whole table at once, as CsvReader reads it.
CsvRead readCsv(std::string_view text, const std::stop_token& stop = {});

// One CSV record with its CR LF: a field is quoted when it holds a comma, a quote, a line break or blanks
// at either end, with its quotes doubled.
std::string csvRecord(const std::vector<std::string>& fields);

} // namespace formats
