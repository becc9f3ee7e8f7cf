// An import over a connection whose whole-file check is deferred, as a quick start-up opens it: the
// entries go in once the check passes, and a damaged file is never written.
#include "ExchangeTestSupport.h"
#include "exchange/Import.h"
#include "store/IntegrityCheck.h"
#include "support/TempOrganizer.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <fstream>
#include <gtest/gtest.h>

using exchange_test::fileBytes;
using store::Table;
namespace fs = std::filesystem;

namespace {

const std::string kOneCard =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Zeller;Dora;;;\r\nFN:Dora Zeller\r\nEND:VCARD\r\n";

// Enough Journal/Diary entries of one page each that a damaged leaf lies where opening never looks.
void fillJournal(const fs::path& file) {
    store::appendRecords(file, Table::Journal, 2000, [](long i, std::vector<std::string>& texts) {
        texts[0] = "Day " + std::to_string(i);
        texts[2] = std::string(3000, static_cast<char>('a' + i % 26));
    });
}

// Overwrites the page header of a Journal/Diary leaf three quarters into the table.
void damageDeepInTheJournal(const fs::path& file) {
    std::int64_t page = 0;
    {
        SQLite::Database db(file.string(), SQLite::OPEN_READONLY);
        SQLite::Statement leaves(db, "SELECT pageno FROM dbstat WHERE name = 'Journal' AND pagetype = 'leaf' "
                                     "ORDER BY pageno");
        std::vector<std::int64_t> pages;
        while (leaves.executeStep())
            pages.push_back(leaves.getColumn(0).getInt64());
        ASSERT_GT(pages.size(), 1000u);
        page = pages[pages.size() * 3 / 4];
    }
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(page - 1) * 4096);
    out.write(std::string(12, '\x55').data(), 12);
    out.close();
    ASSERT_NE(store::checkOrganizerFile(file), "") << "the damage is not seen by the whole-file check";
}

TEST(DeferredCheckImport, AddsOnceTheCheckPassesAndNeverWritesADamagedFile) {
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "whole");
        testing_support::TempOrganizer organizer;
        fillJournal(organizer.databasePath());
        if (damaged)
            damageDeepInTheJournal(organizer.databasePath());
        const fs::path card = organizer.dir() / "card.vcf";
        exchange_test::writeBytes(card, kOneCard);
        const std::string before = fileBytes(organizer.databasePath());

        auto opened =
            store::openOrganizerDatabase(organizer.dir(), store::WholeFileCheck::Deferred,
                                         std::make_shared<store::CheckedFiles>(organizer.dir() / "checked"));
        ASSERT_NE(opened.connection, nullptr) << opened.problem;
        const exchange::ImportSummary summary = exchange::importFile(*opened.connection, card);
        opened.connection.reset();

        EXPECT_EQ(summary.succeeded(), !damaged) << summary.problem;
        const auto phone = organizer.table(Table::Phone);
        if (damaged) {
            EXPECT_NE(summary.problem.find("check"), std::string::npos) << summary.problem;
            EXPECT_EQ(fileBytes(organizer.databasePath()), before);
        } else {
            ASSERT_EQ(phone.size(), 2u);
            EXPECT_EQ(phone[1].at("FName"), "Dora");
        }
    }
}

} // namespace
