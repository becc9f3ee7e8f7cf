#pragma once

#include "formats/Csv.h"
#include "formats/Draft.h"
#include "formats/ModuleFields.h"
#include "store/RecordTexts.h"

#include <memory>
#include <string>
#include <vector>

namespace formats {

// A module as CSV: a header row of the labels the user sees (custom fields by the user's captions), then
// one row per record. Notes that hold only the blank Save writes are written empty.
std::string moduleRecordsToCsv(store::Table table, const std::vector<std::vector<std::string>>& records,
                               const Captions& captions);

// What the header row of a CSV file makes of it: the module its columns name, or why none.
struct CsvModuleChoice {
    store::Table table = store::Table::Phone;
    std::string problem;
};
CsvModuleChoice moduleOfCsvHeader(const std::vector<std::string>& header, const Captions& captions);

// The records of the rows of a CSV file for a module. Columns are matched by name: the organizer's own
// labels and the names that common address books, calendars and diaries export; texts that have no field
// of their own become lines of the notes, and columns of unknown names that hold text are reported.
// Dates stay the text the file holds.
store::RecordTexts moduleRecordsFromCsv(store::Table table, const CsvTable& csv, ImportContext& context);

// The same, a row at a time as it is read: each row is mapped and packed at once, so the rows are never
// held as strings. Rows are numbered for the summary in the order they are added.
class CsvRecords {
public:
    CsvRecords(store::Table table, std::vector<std::string> header, ImportContext& context);
    ~CsvRecords();
    CsvRecords(const CsvRecords&) = delete;
    CsvRecords& operator=(const CsvRecords&) = delete;

    void add(const CsvRow& row);
    // The records; the columns of unknown names that held text are now added to the summary.
    store::RecordTexts take();

private:
    struct Columns; // what each column of the header does
    store::Table table_;
    std::vector<std::string> header_;
    ImportContext& context_;
    std::unique_ptr<Columns> columns_;
    int rows_ = 0;
    store::RecordTexts records_;
};

} // namespace formats
