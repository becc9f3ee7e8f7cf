/*
 * These helpers let the exchange tests find sample files, open the organizer of the current
 * directory, read back what an import added and build settings or long inputs. openHere depends on
 * the working directory, so a test must have its organizer in place before calling it.
 */
#include "ExchangeTestSupport.h"

#include <stdexcept>

namespace exchange_test {

std::filesystem::path sampleFile(const std::string& name) {
    return std::filesystem::path(KESTROVA_EXCHANGE_DATA) / name;
}

std::shared_ptr<store::Connection> openHere() {
    const store::OpenOutcome opened = store::openOrganizerDatabase(std::filesystem::current_path());
    // Throwing ends the calling test with the reason, so callers can use the connection without a
    // null check.
    if (!opened.connection)
        throw std::runtime_error(opened.problem);
    return opened.connection;
}

std::vector<store::Record> addedRecords(const std::filesystem::path& database, store::Table table) {
    std::vector<store::Record> records = store::readTable(database, table);
    // Erasing begin() of an empty vector is undefined, hence the guard. Index 0 of the result is
    // the table's second record.
    if (!records.empty())
        records.erase(records.begin());
    for (store::Record& record : records)
        record.erase("printflag");
    return records;
}

std::string textOf(const store::Record& record, const std::string& field) {
    const auto found = record.find(field);
    // A missing field and an empty one look the same to the caller.
    return found == record.end() ? std::string() : found->second;
}

store::Record settingsWithCaptions(const std::string& phonePersonal, const std::string& phoneAddress,
                                   const std::string& calendar, const std::string& journal) {
    store::Record settings = store::defaultSettings();
    settings["CustomPhT"] = phonePersonal;
    settings["CustomPhB"] = phoneAddress;
    settings["CustomCal"] = calendar;
    settings["CustomJour"] = journal;
    return settings;
}

std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

} // namespace exchange_test
