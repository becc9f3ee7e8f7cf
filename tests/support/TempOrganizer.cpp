/*
 * Gives a test a folder of its own, with or without an organizer database, and makes it the
 * process's current directory until the object goes.
 */
#include "support/TempOrganizer.h"

#include <stdexcept>

namespace testing_support {

TempOrganizer::TempOrganizer(Empty) : previous_(std::filesystem::current_path()) {
    if (!temp_.isValid())
        throw std::runtime_error("no temporary directory");
    std::filesystem::current_path(dir());
}

// The delegated constructor has finished before the body runs, so the destructor restores the
// directory even if creating the database throws.
TempOrganizer::TempOrganizer(const store::NewDatabase& content) : TempOrganizer(Empty{}) {
    store::createOrganizerDatabase(databasePath(), content);
}

TempOrganizer::~TempOrganizer() {
    std::error_code ignored;
    // Runs before temp_ is destroyed, so the process has left the folder when it is removed.
    std::filesystem::current_path(previous_, ignored);
}

std::filesystem::path TempOrganizer::dir() const {
    return std::filesystem::path(temp_.path().toStdString());
}

std::vector<store::Record> TempOrganizer::table(store::Table table) const {
    return store::readTable(databasePath(), table);
}

store::Record TempOrganizer::settings() const {
    return table(store::Table::Config).at(0);
}

std::vector<store::Record> records(const std::string& field, const std::vector<std::string>& values) {
    std::vector<store::Record> result;
    for (const auto& value : values)
        result.push_back({{field, value}});
    return result;
}

} // namespace testing_support
