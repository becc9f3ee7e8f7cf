#include "exchange/Import.h"

#include "exchange/AlreadyHere.h"
#include "formats/Entries.h"
#include "formats/InputFile.h"
#include "store/Append.h"
#include "store/Settings.h"

#include <QCoreApplication>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace exchange {
namespace {

formats::ImportSummary refused(const std::filesystem::path& file, std::optional<formats::Format> format,
                               const std::string& why) {
    formats::ImportSummary summary;
    summary.file = file;
    summary.format = format;
    summary.problem =
        QCoreApplication::translate("exchange::Import", "The file \"%1\" cannot be imported: %2.")
            .arg(QString::fromStdString(file.string()), QString::fromStdString(why))
            .toStdString();
    return summary;
}

// glibc keeps freed memory for later; after an import there is rarely a later of that size.
void releaseFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace

formats::ImportSummary importFile(store::Connection& connection, const std::filesystem::path& file) {
    return addReadImport(connection,
                         readImportFile(file, formats::captionsOf(store::readSettings(connection))));
}

ReadImport readImportFile(const std::filesystem::path& file, const formats::Captions& captions,
                          const std::stop_token& stop) {
    formats::InputText input = formats::readInputFile(file, stop);
    if (!input.problem.empty())
        return {refused(file, std::nullopt, input.problem), {}};
    ReadImport result;
    formats::ImportSummary& summary = result.summary;
    summary.file = file;
    if (!input.notice.empty())
        summary.notices.push_back(input.notice);
    formats::EntriesRead read = formats::readEntries(std::move(input.text), captions, summary, stop);
    summary.format = read.format;
    if (!read.problem.empty())
        return {refused(file, read.format, read.problem), {}};
    result.batches = std::move(read.batches);
    return result;
}

formats::ImportSummary addReadImport(store::Connection& connection, ReadImport read) {
    // However it ends, what was read is let go of and the memory it took is given back to the system: a big
    // import would otherwise leave the program as large as at its peak.
    struct ReleaseAtEnd {
        std::vector<store::NewRecords>& batches;
        ~ReleaseAtEnd() {
            std::vector<store::NewRecords>().swap(batches);
            releaseFreedMemory();
        }
    } release{read.batches};
    formats::ImportSummary summary = std::move(read.summary);
    if (!summary.succeeded())
        return summary;
    std::vector<store::NewRecords>& batches = read.batches;
    formats::mendInvalidUtf8(batches, summary);
    // Nothing was added: only the file, its format and the problem are told.
    const auto failed = [&summary](std::string problem) {
        formats::ImportSummary told;
        told.file = summary.file;
        told.format = summary.format;
        told.problem = std::move(problem);
        return told;
    };
    const QString entries = QString::fromStdString(summary.file.string());
    const QString database = QString::fromStdString(connection.path().string());
    const auto notAdded = [&](const std::string& why) {
        return failed(QCoreApplication::translate("exchange::Import",
                                                  "The entries of \"%1\" could not be added to "
                                                  "the organizer database \"%2\": %3. Nothing was added.")
                          .arg(entries, database, QString::fromStdString(why))
                          .toStdString());
    };
    // A file whose whole-file check is still running is written once it passes; one that failed never.
    if (!connection.admitWrite())
        return failed(
            QCoreApplication::translate("exchange::Import",
                                        "The entries of \"%1\" cannot be added: the organizer database "
                                        "\"%2\" did not pass its check of the whole file. Nothing was added.")
                .arg(entries, database)
                .toStdString());
    try {
        summary.alreadyHere = dropRecordsAlreadyHere(connection, batches);
    } catch (const std::exception& failure) {
        return notAdded(failure.what());
    }
    const store::AppendOutcome outcome = store::appendRecords(connection, batches);
    if (!outcome.succeeded())
        return notAdded(outcome.problem);
    for (const store::NewRecords& records : batches) {
        const int index = records.table == store::Table::Phone     ? 0
                          : records.table == store::Table::Planner ? 1
                                                                   : 2;
        summary.added[index] += records.records.size();
        // Record sources over this connection read the table's rows again when they next refresh.
        if (!records.records.empty())
            connection.noteRowsAddedOrRemoved(records.table);
    }
    return summary;
}

} // namespace exchange
