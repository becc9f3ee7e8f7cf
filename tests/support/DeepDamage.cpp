/*
 * Appends large Journal records through the store, then finds one of their pages with SQLite's
 * dbstat table and overwrites its start on disk. The filling must come first, as the damage step
 * asserts more than 1,000 leaf pages.
 */
#include "support/DeepDamage.h"

#include "store/Create.h"
#include "store/Database.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace testing_support {

void fillJournalWithPages(const std::filesystem::path& file) {
    store::appendRecords(file, store::Table::Journal, 2000, [](long i, std::vector<std::string>& texts) {
        texts[0] = "Day " + std::to_string(i);
        // A page of 4,096 bytes cannot hold two texts of 3,000, so no two entries share a leaf.
        texts[2] = std::string(3000, static_cast<char>('a' + i % 26));
    });
}

void damageDeepInTheJournal(const std::filesystem::path& file) {
    std::int64_t page = 0;
    {
        SQLite::Database db(file.string(), SQLite::OPEN_READONLY);
        SQLite::Statement leaves(db, "SELECT pageno FROM dbstat WHERE name = 'Journal' AND pagetype = 'leaf' "
                                     "ORDER BY pageno");
        std::vector<std::int64_t> pages;
        while (leaves.executeStep())
            pages.push_back(leaves.getColumn(0).getInt64());
        ASSERT_GT(pages.size(), 1000u);
        // With 2,000 leaves this takes index 1500.
        page = pages[pages.size() * 3 / 4];
    }
    {
        std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
        // Pages count from 1: page 1 starts at offset 0, page 3 at 8192.
        out.seekp(static_cast<std::streamoff>(page - 1) * 4096);
        out.write(std::string(12, '\x55').data(), 12);
    }
    ASSERT_NE(store::checkOrganizerFile(file), "") << "the damage is not seen by the whole-file check";
}

} // namespace testing_support
