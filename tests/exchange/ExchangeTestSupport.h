#pragma once

#include "formats/Summary.h"
#include "store/Create.h"
#include "store/Database.h"
#include "support/FileBytes.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace exchange_test {

// The sample files under tests/exchange/data.
std::filesystem::path sampleFile(const std::string& name);

using testing_support::fileBytes;
using testing_support::writeFileBytes;

// An open connection to the organizer database of the current directory (a TempOrganizer's).
std::shared_ptr<store::Connection> openHere();

// The records of a module table after the first (the prepared empty record), field name -> text, without
// the print mark.
std::vector<store::Record> addedRecords(const std::filesystem::path& database, store::Table table);

// A record's text for a field; empty when the record does not name it.
std::string textOf(const store::Record& record, const std::string& field);

// Settings with the four captions given (the rest as a new organizer has them).
store::Record settingsWithCaptions(const std::string& phonePersonal, const std::string& phoneAddress,
                                   const std::string& calendar, const std::string& journal);

// A piece written times times over.
std::string repeated(const std::string& piece, std::size_t times);

} // namespace exchange_test
