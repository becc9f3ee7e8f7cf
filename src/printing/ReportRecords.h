#pragma once

#include "printing/ReportDefinition.h"
#include "store/Database.h"

#include <filesystem>
#include <stdexcept>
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

} // namespace printing
