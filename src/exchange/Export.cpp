/*
 * Turns one module's records into a file, all within a single call. Targets that cannot work are
 * turned away first, then the table is read in one pass into memory, identities are found or made,
 * and the whole text is built before the file is touched. One summary travels through these steps,
 * gathering notices and counts. A step that ends the export puts its reason in the summary's
 * problem, while identities that cannot be kept leave only a notice.
 */
#include "exchange/Export.h"

#include "formats/Entries.h"
#include "formats/Identity.h"
#include "store/RecordIdentity.h"
#include "store/Scan.h"
#include "store/Settings.h"
#include "store/WholeFileWrite.h"

#include <QCoreApplication>
#include <cstring>
#include <unordered_map>

namespace exchange {
namespace {

// Works on a copy of the summary, so counts and notices gathered so far stay in it; table and file
// must be set already, as the message reads both. The reason goes in without a full stop, since
// the sentence adds one. One arg call fills all three places, so a "%1" inside a file name is not
// replaced in turn.
formats::ExportSummary refused(formats::ExportSummary summary, const std::string& why) {
    summary.problem =
        QCoreApplication::translate("exchange::Export", "The %1 cannot be exported to \"%2\": %3.")
            .arg(QString::fromStdString(formats::moduleTitle(summary.table)),
                 QString::fromStdString(summary.file.string()), QString::fromStdString(why))
            .toStdString();
    return summary;
}

// The identities of the records, each the same in every export: those the file keeps, and for the others
// new ones, kept in the file before the export is written. When the file cannot keep them (read-only, or
// its check failed) the export goes ahead with identities of this export only, and the summary says so.
std::vector<std::string> lastingIdentities(store::Connection& connection, store::Table table,
                                           const std::vector<std::int64_t>& rowids,
                                           formats::ExportSummary& summary) {
    std::unordered_map<std::int64_t, std::string> known;
    try {
        known = store::readIdentities(connection, table);
    } catch (const std::exception&) {
        // Read as a file without identities: new ones are made and kept below, or the summary says not.
    }
    std::vector<std::string> uids;
    std::vector<store::NewIdentity> fresh;
    uids.reserve(rowids.size());
    // Keeps uids in step with rowids. With rowids 4, 7 and 9 of which only 7 is known, uids
    // becomes new, kept, new, and fresh holds 4 and 9.
    for (const std::int64_t rowid : rowids) {
        if (const auto found = known.find(rowid); found != known.end()) {
            uids.push_back(found->second);
            continue;
        }
        uids.push_back(formats::newIdentity(table));
        // The very text placed in uids is the one handed over to be kept, so file and database
        // agree.
        fresh.push_back({rowid, uids.back()});
    }
    if (const std::string problem = store::keepIdentities(connection, table, fresh); !problem.empty())
        summary.notices.push_back(
            QCoreApplication::translate(
                "exchange::Export",
                "The entries' UIDs could not be kept in the organizer database \"%1\": %2. A "
                "program that reads this file will take the entries of a later export for "
                "other ones.")
                .arg(QString::fromStdString(connection.path().string()), QString::fromStdString(problem))
                .toStdString());
    return uids;
}

// Compares the files themselves rather than their path texts, so a link to the database or another
// spelling of its path is recognised. A file that does not exist yet cannot be the database; an
// error in either call also answers false.
bool isTheDatabase(const std::filesystem::path& file, const std::filesystem::path& database) {
    std::error_code error;
    return std::filesystem::exists(file, error) && std::filesystem::equivalent(file, database, error);
}

} // namespace

formats::ExportSummary exportModule(store::Connection& connection, store::Table table, formats::Format format,
                                    const std::filesystem::path& file) {
    // Filled in before the first check, because refused() names the module and the file from it.
    formats::ExportSummary summary;
    summary.file = file;
    summary.table = table;
    summary.format = format;
    if (table == store::Table::Config)
        return refused(
            summary,
            QCoreApplication::translate("exchange::Export", "the settings are not a module").toStdString());
    if (!formats::canExport(table, format))
        return refused(summary, QCoreApplication::translate("exchange::Export",
                                                            "%1 does not hold its entries (use %2 or csv)")
                                    .arg(QString::fromStdString(std::string(formats::formatTitle(format))),
                                         QLatin1String(table == store::Table::Phone ? "vcard" : "ical"))
                                    .toStdString());
    if (isTheDatabase(file, connection.path()))
        return refused(
            summary, QCoreApplication::translate("exchange::Export", "that is the organizer database itself")
                         .toStdString());

    // Three vectors in step: the same index means the same record in each. For CSV the uids are as
    // many empty strings, so that index holds there too.
    std::vector<std::vector<std::string>> records;
    std::vector<int> numbers;
    std::vector<std::int64_t> rowids;
    int number = 0;
    const bool read =
        store::forEachRecord(connection, table, formats::moduleFieldNames(table),
                             [&](std::int64_t rowid, const std::vector<std::string_view>& texts) {
                                 // Counts blank records as well, so a number is the record's place
                                 // in the table. Of three records with the second blank, numbers
                                 // holds 1 and 3 and skippedEmpty is 1.
                                 ++number;
                                 // The views do not own their text, so it is copied to outlast
                                 // this call.
                                 std::vector<std::string> record(texts.begin(), texts.end());
                                 if (!formats::hasText(table, record)) {
                                     ++summary.skippedEmpty;
                                     return true;
                                 }
                                 records.push_back(std::move(record));
                                 numbers.push_back(number);
                                 rowids.push_back(rowid);
                                 return true;
                             });
    if (!read)
        return refused(summary, QCoreApplication::translate("exchange::Export", "the table %1 cannot be read")
                                    .arg(QString::fromStdString(std::string(store::tableName(table))))
                                    .toStdString());
    const formats::Captions captions = formats::captionsOf(store::readSettings(connection));
    // CSV has no place for an identity, so it neither needs nor makes one.
    const std::vector<std::string> uids = format == formats::Format::Csv
                                              ? std::vector<std::string>(records.size())
                                              : lastingIdentities(connection, table, rowids, summary);

    // New identities have gone to the database by now. If the write below fails, those that were
    // kept stay there and the next export uses them again.
    const std::string text = formats::writeEntries(table, format, records, numbers, uids, captions, summary);
    // Whole or not at all, with the system's reason when it cannot be written ("No space left on device").
    if (const int failure = store::writeFileWhole(file, text, store::LinkName::WriteWhereItLeads);
        failure != 0)
        return refused(summary,
                       QCoreApplication::translate("exchange::Export", "the file cannot be written (%1)")
                           .arg(QString::fromLocal8Bit(std::strerror(failure)))
                           .toStdString());
    // Reached only once the file is written; blank records are left out of this count.
    summary.written = records.size();
    return summary;
}

} // namespace exchange
