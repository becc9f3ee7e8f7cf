/*
 * Fetches a report's rows as text through the organizer's open connection, and turns a missing
 * connection or a failed read into a ReportError that names the database file.
 */
#include "printing/ReportRecords.h"

#include "store/Scan.h"

namespace printing {
namespace {

[[noreturn]] void fail(const std::filesystem::path& database, const std::string& problem) {
    throw ReportError("the organizer database file \"" + database.string() + "\" " + problem);
}

} // namespace

std::vector<ReportRecord> readReportRecords(const ReportDefinition& report, const ReportDatabase& database) {
    if (!database.connection) {
        // Say why, as start-up did; the check only reads the file.
        std::error_code error;
        // The error-code overload keeps a failed file check from throwing a filesystem_error in
        // place of the ReportError.
        if (!std::filesystem::exists(database.file, error))
            fail(database.file, "does not exist");
        const std::string problem = store::checkOrganizerFile(database.file);
        fail(database.file, "cannot be used: " + (problem.empty() ? std::string("it is not open") : problem));
    }
    // Stays empty unless the report asks for marked records; readRecords then gets no field
    // condition.
    std::optional<store::FieldEquals> marked;
    if (report.records == RecordSelection::Marked)
        marked = store::FieldEquals{"printflag", "1"};
    auto records = store::readRecords(*database.connection, report.table, report.fields(), marked);
    if (!records)
        fail(database.file, "cannot be read");
    return std::move(*records);
}

} // namespace printing
