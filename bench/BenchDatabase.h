#pragma once

#include <filesystem>

namespace bench {

// How long the texts of the generated records are.
enum class Texts {
    // Short fields and one-line notes of ordinary length.
    Ordinary,
    // A heavy real user's: Phone/Address Book records with names, both addresses and two multi-line notes
    // of 200 to 400 characters each; Calendar/Scheduler notes of about 350 characters; Journal/Diary
    // entries of about 3 KB (about 5, 50 and 500 MB at 1,000, 10,000 and 100,000 records per module).
    Heavy,
};

// Names planted in the heavy sets, each as a whole field (Phone/Address Book `LName`, Calendar/Scheduler
// `WithWho`, Journal/Diary `Custom`) and once inside the same record's long notes or entry: the rare one
// in the first record and in every 10,000th after it, the common one in one record in 50. Neither
// appears anywhere else. A search for them has few and many results.
inline constexpr const char* kRareName = "Quennell";
inline constexpr const char* kCommonName = "Marlowe";
inline constexpr long kRareEvery = 10000;
inline constexpr long kCommonEvery = 50;

// How many records of a module hold a planted name, at a size.
long recordsWithName(long recordsPerModule, long every);

// A database with the given number of records in each module table, made once per size and kind in a
// temporary folder and reused by every benchmark of the run; the folders are removed when the program
// ends. The ordinary sets have "Salem" as a whole field in one Phone/Address Book and Calendar/Scheduler
// record in eight.
std::filesystem::path databaseWithRecords(long recordsPerModule, Texts texts = Texts::Ordinary);

} // namespace bench
