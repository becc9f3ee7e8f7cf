#pragma once

#include <filesystem>

namespace bench {

// A database with the given number of records in each module table, made once per size in a temporary
// folder and reused by every benchmark of the run. Texts look like real entries of ordinary length.
std::filesystem::path databaseWithRecords(long recordsPerModule);

} // namespace bench
