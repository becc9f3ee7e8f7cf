#pragma once

#include <filesystem>

namespace testing_support {

// Fills the Journal/Diary of an organizer file with 2,000 entries of 3 KB, one page each, so a damaged
// leaf can lie where opening the file, its first and its last record never look.
void fillJournalWithPages(const std::filesystem::path& file);

// Overwrites the page header of a Journal/Diary leaf three quarters into the table; fails the test when
// the whole-file check does not see the damage.
void damageDeepInTheJournal(const std::filesystem::path& file);

} // namespace testing_support
