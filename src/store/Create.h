#pragma once

#include "store/Schema.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace store {

// A record as field name -> text; fields left out are stored empty.
using Record = std::map<std::string, std::string>;

// The Config record of a new organizer: opens on the Phone/Address Book, searches all three modules
// with Match Specific, asks before removing, and four useful captions.
Record defaultSettings();

// Writes a new organizer database: the four tables with every field as TEXT, the given records
// (each module table gets one empty record when none is given, unless blankWhenEmpty is off) and one
// Config record.
// Throws std::runtime_error when the file already exists or cannot be written.
struct NewDatabase {
    std::vector<Record> phone;
    std::vector<Record> planner;
    std::vector<Record> journal;
    Record settings = defaultSettings();
    // A new organizer for a person starts with empty books, so the first entry made is the first seen.
    bool blankWhenEmpty = true;
};
void createOrganizerDatabase(const std::filesystem::path& file, const NewDatabase& content = {});

// Appends records to a table of an existing database file in one transaction.
void appendRecords(const std::filesystem::path& file, Table table, const std::vector<Record>& records);

// Fills the texts of one new record, in the order of tableFields(); the vector comes sized and cleared.
using RecordMaker = std::function<void(long index, std::vector<std::string>& texts)>;

// Appends count records to a table of an existing database file, made one at a time by make, in one
// transaction with one prepared statement, so a large file is written without holding it in memory.
void appendRecords(const std::filesystem::path& file, Table table, long count, const RecordMaker& make);

// Reads a whole table in rowid order, every field of tableFields() by its usual name.
std::vector<Record> readTable(const std::filesystem::path& file, Table table);

} // namespace store
