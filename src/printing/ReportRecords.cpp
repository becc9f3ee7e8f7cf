#include "printing/ReportRecords.h"

#include "store/Database.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace printing {
namespace {

constexpr int kBusyTimeoutMs = 2000;

[[noreturn]] void fail(const std::filesystem::path& database, const std::string& problem) {
    throw ReportError("the organizer database file \"" + database.string() + "\" " + problem);
}

} // namespace

std::vector<ReportRecord> readReportRecords(const ReportDefinition& report,
                                            const std::filesystem::path& database) {
    std::error_code error;
    if (!std::filesystem::exists(database, error))
        fail(database, "does not exist");
    if (const std::string problem = store::checkOrganizerFile(database); !problem.empty())
        fail(database, "cannot be used: " + problem);

    // Names come from the organizer's own list of fields (the report was checked against it); SQLite
    // matches them without regard to letter case, as the organizer does. The mark is a bound value.
    const std::vector<std::string> fields = report.fields();
    std::string sql = "SELECT ";
    for (size_t i = 0; i < fields.size(); ++i)
        sql += (i ? "," : "") + store::quoteIdentifier(fields[i]);
    sql += " FROM " + store::quoteIdentifier(store::tableName(report.table));
    if (report.records == RecordSelection::Marked)
        sql += " WHERE " + store::quoteIdentifier("printflag") + "=?";
    sql += " ORDER BY rowid";

    std::vector<ReportRecord> records;
    try {
        SQLite::Database db(database.string(), SQLite::OPEN_READONLY, kBusyTimeoutMs);
        SQLite::Statement query(db, sql);
        if (report.records == RecordSelection::Marked)
            query.bind(1, std::string("1"));
        while (query.executeStep()) {
            ReportRecord record;
            record.reserve(fields.size());
            for (size_t i = 0; i < fields.size(); ++i)
                record.push_back(query.getColumn(static_cast<int>(i)).getString());
            records.push_back(std::move(record));
        }
    } catch (const SQLite::Exception& failure) {
        fail(database, std::string("cannot be read: ") + failure.what());
    }
    return records;
}

} // namespace printing
