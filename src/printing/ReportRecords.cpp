/*
 * Reads a report's records from the organizer database, either through a connection already open,
 * in one call, or through a read-only connection of its own, record by record, so that a stop can
 * end it. Both ask for the fields and the marked or full selection that the report definition
 * gives. A failure is thrown as a ReportError whose sentence names the file; a stopped read
 * instead returns the records it has.
 */
#include "printing/ReportRecords.h"

#include "store/Scan.h"
#include "store/SlicedScan.h"

#include <QCoreApplication>

namespace printing {
namespace {

// sentence: translated, %1 for the file and %2 for the store's reason.
[[noreturn]] void fail(const std::filesystem::path& database, const QString& sentence,
                       const std::string& reason = {}) {
    const QString file = QString::fromStdString(database.string());
    // The two texts go into one arg call, which fills both places in a single pass, so a "%2"
    // within the file name is left as it is.
    throw ReportError(
        (reason.empty() ? sentence.arg(file) : sentence.arg(file, QString::fromStdString(reason)))
            .toStdString());
}

[[noreturn]] void failToRead(const std::filesystem::path& database) {
    fail(database, QCoreApplication::translate("printing::ReportRecords",
                                               "the organizer database file \"%1\" cannot be read"));
}

} // namespace

// Returns only when there is a connection, so a caller may dereference it afterwards.
void checkReportDatabase(const ReportDatabase& database) {
    if (!database.connection) {
        // Say why, as start-up did; the check only reads the file.
        std::error_code error;
        // With the error_code this does not throw; a path that cannot be examined gives false and
        // is reported as not existing.
        if (!std::filesystem::exists(database.file, error))
            fail(database.file,
                 QCoreApplication::translate("printing::ReportRecords",
                                             "the organizer database file \"%1\" does not exist"));
        const std::string problem = store::checkOrganizerFile(database.file);
        // An empty problem means the check found nothing wrong with the file, so all that is left
        // to say is that it is not open.
        fail(database.file,
             QCoreApplication::translate("printing::ReportRecords",
                                         "the organizer database file \"%1\" cannot be used: %2"),
             problem.empty()
                 ? QCoreApplication::translate("printing::ReportRecords", "it is not open").toStdString()
                 : problem);
    }
}

std::vector<ReportRecord> readReportRecords(const ReportDefinition& report, const ReportDatabase& database) {
    checkReportDatabase(database);
    std::optional<store::FieldEquals> marked;
    if (report.records == RecordSelection::Marked)
        marked = store::FieldEquals{"printflag", "1"};
    auto records = store::readRecords(*database.connection, report.table, report.fields(), marked);
    if (!records)
        failToRead(database.file);
    return std::move(*records);
}

std::vector<ReportRecord> readReportRecords(const ReportDefinition& report, const store::FileLayout& file,
                                            std::stop_token stop, bool& stopped) {
    stopped = false;
    const bool marked = report.records == RecordSelection::Marked;
    // The mark is read as an extra last field, so the report's own fields keep their positions.
    // For name and city, the texts "Ann", "Oslo", "1" are kept as "Ann", "Oslo"; with "0" at the
    // end the record is skipped.
    std::vector<std::string> fields = report.fields();
    if (marked)
        fields.push_back("printflag");
    std::vector<ReportRecord> records;
    try {
        store::ReadOnlyConnection connection(file, [stop] { return stop.stop_requested(); });
        const store::ReadEnd end = store::readEachRecord(
            connection, report.table, fields, [&](std::int64_t, const std::vector<std::string_view>& texts) {
                if (stop.stop_requested())
                    return false;
                // The mark is the exact text "1", as the query on the window's connection asks.
                if (!marked || texts.back() == "1")
                    records.emplace_back(texts.begin(), texts.end() - (marked ? 1 : 0));
                return true;
            });
        // Once a stop is requested, a failed end or a DatabaseError counts as the stop and not as
        // an unreadable file.
        if (end == store::ReadEnd::Failed && !stop.stop_requested())
            failToRead(file.file);
    } catch (const store::DatabaseError&) {
        if (!stop.stop_requested())
            failToRead(file.file);
    }
    // Follows the request itself, so a stop that comes just after the last record also marks the
    // read as stopped.
    stopped = stop.stop_requested();
    return records;
}

} // namespace printing
