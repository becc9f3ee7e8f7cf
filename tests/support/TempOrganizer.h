#pragma once

#include "store/Create.h"

#include <QTemporaryDir>
#include <filesystem>
#include <vector>

namespace testing_support {

// A fresh temporary directory holding a Kestrova.mdb made from readable records; the process's current
// directory is moved into it for the fixture's lifetime, as the organizer expects.
class TempOrganizer {
public:
    explicit TempOrganizer(const store::NewDatabase& content = {});
    // A directory without a database file.
    struct Empty {};
    explicit TempOrganizer(Empty);
    ~TempOrganizer();

    std::filesystem::path dir() const;
    std::filesystem::path databasePath() const { return dir() / "Kestrova.mdb"; }

    // What the file holds now, read back with SQLite.
    std::vector<store::Record> table(store::Table table) const;
    store::Record settings() const;

private:
    QTemporaryDir temp_;
    std::filesystem::path previous_;
};

// Records with only the named fields set, e.g. records("FName", {"Ann", "Bob"}).
std::vector<store::Record> records(const std::string& field, const std::vector<std::string>& values);

} // namespace testing_support
