// An import over a connection whose whole-file check is deferred, as a quick start-up opens it: the
// entries go in once the check passes, and a damaged file is never written.
#include "ExchangeTestSupport.h"
#include "exchange/Import.h"
#include "store/IntegrityCheck.h"
#include "support/DeepDamage.h"
#include "support/TempOrganizer.h"

#include <gtest/gtest.h>

using exchange_test::fileBytes;
using store::Table;
using testing_support::damageDeepInTheJournal;
using testing_support::fillJournalWithPages;
namespace fs = std::filesystem;

namespace {

// N gives the family name before the first name, so FName must come out as "Dora".
const std::string kOneCard =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Zeller;Dora;;;\r\nFN:Dora Zeller\r\nEND:VCARD\r\n";

TEST(DeferredCheckImport, AddsOnceTheCheckPassesAndNeverWritesADamagedFile) {
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "whole");
        testing_support::TempOrganizer organizer;
        // Both runs get the filled journal, so the damage is the one difference between them.
        fillJournalWithPages(organizer.databasePath());
        if (damaged)
            damageDeepInTheJournal(organizer.databasePath());
        const fs::path card = organizer.dir() / "card.vcf";
        exchange_test::writeFileBytes(card, kOneCard);
        // Taken after the damage is done and before the database is opened, so that any write by
        // the opening or the import shows up in the comparison.
        const std::string before = fileBytes(organizer.databasePath());

        auto opened =
            store::openOrganizerDatabase(organizer.dir(), store::WholeFileCheck::Deferred,
                                         std::make_shared<store::CheckedFiles>(organizer.dir() / "checked"));
        // Opening succeeds even for the damaged file, as its whole-file check is put off; the
        // import is what must report the failure.
        ASSERT_NE(opened.connection, nullptr) << opened.problem;
        const formats::ImportSummary summary = exchange::importFile(*opened.connection, card);
        // The test lets go of its connection before it looks at the file itself.
        opened.connection.reset();

        EXPECT_EQ(summary.succeeded(), !damaged) << summary.problem;
        const auto phone = organizer.table(Table::Phone);
        if (damaged) {
            EXPECT_NE(summary.problem.find("check"), std::string::npos) << summary.problem;
            EXPECT_EQ(fileBytes(organizer.databasePath()), before);
        } else {
            // Index 0 is the empty record a new organizer starts with; the imported card follows
            // it.
            ASSERT_EQ(phone.size(), 2u);
            EXPECT_EQ(phone[1].at("FName"), "Dora");
        }
    }
}

} // namespace
