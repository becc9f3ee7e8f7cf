#pragma once

#include "printing/ReportDefinition.h"
#include "store/Database.h"
#include "store/ReadOnlyConnection.h"

#include <filesystem>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <vector>

namespace printing {

// A failure to get a report's records; what() tells the problem for the user.
class ReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The values of one record, one per field of the report, in the report's order.
using ReportRecord = std::vector<std::string>;

// The organizer database the reports read: the organizer's open connection (none when the file could
// not be opened at start-up) and the file, which messages name.
struct ReportDatabase {
    store::Connection* connection = nullptr;
    std::filesystem::path file;
};

// Reads the records a report lists, in the table's order. Throws ReportError naming the file.
std::vector<ReportRecord> readReportRecords(const ReportDefinition& report, const ReportDatabase& database);

// Throws ReportError, naming the file and saying why, when the database cannot be read (it is not open).
void checkReportDatabase(const ReportDatabase& database);

// Reads the records a report lists, in the table's order, on a reading connection of its own, so any
// thread may do it. A stop ends the read after the record being read: the records are then a beginning
// of those listed, and stopped is set. Throws ReportError naming the file when it cannot be read.
std::vector<ReportRecord> readReportRecords(const ReportDefinition& report, const store::FileLayout& file,
                                            std::stop_token stop, bool& stopped);

} // namespace printing
