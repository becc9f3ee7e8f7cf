#pragma once

#include "printing/ReportDefinition.h"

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

// Reads the records a report lists from an organizer database file, in the table's order. The file is
// opened read-only and checked to be an organizer database first. Throws ReportError naming the file.
std::vector<ReportRecord> readReportRecords(const ReportDefinition& report,
                                            const std::filesystem::path& database);

} // namespace printing
