// A reading of a file to import whose stop is asked ends at once, with nothing to add, whatever the
// format.
#include "exchange/Import.h"
#include "formats/InputFile.h"
#include "support/FileBytes.h"
#include "support/TempOrganizer.h"

#include <gtest/gtest.h>

TEST(CancelledReading, EndsWithNothingToAddInEveryFormat) {
    testing_support::TempOrganizer organizer;
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"cards.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Dora Zeller\r\nEND:VCARD\r\n"},
        {"diary.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Stop//EN\r\nBEGIN:VJOURNAL\r\n"
                      "UID:j1@test\r\nDTSTAMP:20270101T000000Z\r\nDESCRIPTION:Frost\r\nEND:VJOURNAL\r\n"
                      "END:VCALENDAR\r\n"},
        {"table.csv", "Event,Location\r\nFair,Hall\r\n"},
    };
    std::stop_source stop;
    stop.request_stop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = organizer.dir() / c.name;
        testing_support::writeFileBytes(file, c.bytes);
        // Read whole without a stop, so the file itself is importable.
        ASSERT_TRUE(exchange::readImportFile(file, {}).summary.succeeded());
        const exchange::ReadImport read = exchange::readImportFile(file, {}, stop.get_token());
        EXPECT_FALSE(read.summary.succeeded());
        EXPECT_NE(read.summary.problem.find(formats::kReadingCancelled), std::string::npos)
            << read.summary.problem;
        EXPECT_TRUE(read.batches.empty());
    }
}
