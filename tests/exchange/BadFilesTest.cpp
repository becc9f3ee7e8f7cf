// Broken, foreign and unreadable files are refused with a message that names the file and the fault, and
// the organizer database stays byte for byte as it was.
#include "ExchangeTestSupport.h"
#include "exchange/Import.h"
#include "formats/InputFile.h"
#include "support/TempOrganizer.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

namespace {

using testing_support::TempOrganizer;

// Tries to import files that must be refused and compares the complete message, then checks that
// the database file has not changed by a byte. Faults in the content are rows of a table that
// share one test body, while faults of the file itself, such as a folder or missing rights, each
// need their own setup and share a helper in a fixture. The last test uses a good file and a
// locked database, so there the failure comes from the writing and not from the reading.
struct BadFile {
    const char* name;
    std::string bytes; // the file's content
    const char* fault; // what the message says is wrong
};

class BadFiles : public testing::TestWithParam<BadFile> {};

TEST_P(BadFiles, AreRefusedAndWriteNothing) {
    TempOrganizer organizer;
    const std::filesystem::path file = organizer.dir() / "input.txt";
    exchange_test::writeFileBytes(file, GetParam().bytes);
    const std::string before = exchange_test::fileBytes(organizer.databasePath());
    {
        // The block closes the connection before the database file is compared, so bytes written
        // on closing would be noticed too.
        auto connection = exchange_test::openHere();
        const formats::ImportSummary summary = exchange::importFile(*connection, file);
        EXPECT_FALSE(summary.succeeded());
        // The cases give only the fault; the file name and the closing full stop are added here,
        // so a fault must not end in a full stop of its own.
        EXPECT_EQ(summary.problem,
                  "The file \"" + file.string() + "\" cannot be imported: " + GetParam().fault + ".");
        EXPECT_EQ(summary.totalAdded(), 0u);
        // A refused file is reported by its problem alone, with no counts or notices after it.
        EXPECT_EQ(formats::summaryText(summary), summary.problem + "\n");
    }
    EXPECT_EQ(exchange_test::fileBytes(organizer.databasePath()), before);
}

const std::string kCard = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\nN:Lee;Ann;;;\r\nEND:VCARD\r\n";
const std::string kEvent = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:1\r\nSUMMARY:Lunch\r\n"
                           "DTSTART:20270109T120000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, BadFiles,
    testing::Values(
        BadFile{"Empty", "", "it is empty"}, BadFile{"OnlyBlankLines", " \r\n\t\r\n\n", "it is empty"},
        BadFile{"Binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "it is a binary file, not text"},
        BadFile{"ControlCharacters", std::string(200, '\x01') + "First Name\n",
                "it is a binary file, not text"},
        BadFile{"ReportFile", "title: Phone/Address Book\ntable: Phone\nfield: FName = First Name\n",
                "it is not a vCard, iCalendar or CSV file of organizer entries: its first line names no "
                "column the "
                "organizer knows (\"title: Phone/Address Book\")"},
        BadFile{"Json", "{\"contacts\": [{\"name\": \"Ann\"}]}\n",
                "it is not a vCard, iCalendar or CSV file of organizer entries: its first line names no "
                "column the "
                "organizer knows (\"{\"contacts\": [{\"name\": \"Ann\"}]}\")"},
        BadFile{"TruncatedCard", kCard.substr(0, 40),
                "line 1: the card that begins here has no \"END:VCARD\" (the file may be cut short)"},
        BadFile{"CardLineWithoutColon", "BEGIN:VCARD\r\nVERSION:3.0\r\nthis is no property\r\nEND:VCARD\r\n",
                "line 3: \"this is no property\" is not a property line (a name, \":\" and a value)"},
        BadFile{"TextAfterTheCards", kCard + "\r\nP.S. call me\r\n",
                "line 7: expected \"BEGIN:VCARD\" but found \"P.S. call me\""},
        BadFile{"CardEndingACalendar", "BEGIN:VCARD\r\nFN:Ann\r\nEND:VCALENDAR\r\n",
                "line 3: \"END:VCALENDAR\" does not belong in a card"},
        BadFile{"CardWithNothingToKeep",
                "BEGIN:VCARD\r\nVERSION:4.0\r\nPHOTO:data:image/png;base64,AAAA\r\nEND:VCARD\r\n",
                "it holds no entries the organizer keeps (skipped: 1 card, as it holds nothing the organizer "
                "keeps)"},
        BadFile{"TruncatedCalendar", kEvent.substr(0, kEvent.find("END:VEVENT")),
                "line 1: the VCALENDAR that begins here has no END (the file may be cut short)"},
        BadFile{"CalendarPartClosedWrongly",
                "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:x\r\nEND:VTODO\r\nEND:VCALENDAR\r\n",
                "line 4: \"END:VTODO\" does not close \"BEGIN:VEVENT\" of line 2"},
        BadFile{"CalendarLineWithoutColon",
                "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nLunch at noon\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
                "line 3: \"Lunch at noon\" is not a property line (a name, \":\" and a value)"},
        BadFile{
            "CalendarDayThatDoesNotExist",
            "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:Lunch\r\nDTSTART:20271345T120000\r\nEND:"
            "VEVENT\r\nEND:VCALENDAR\r\n",
            "it holds no entries the organizer keeps (skipped: 1 event, as the start date cannot be read)"},
        BadFile{"CalendarOfToDosOnly",
                "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nUID:1\r\nSUMMARY:Taxes\r\nEND:VTODO\r\nEND:"
                "VCALENDAR\r\n",
                "it holds no entries the organizer keeps (skipped: 1 to-do, as the organizer keeps "
                "no to-do list)"},
        BadFile{"EventWithoutItsCalendar",
                "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:Lunch\r\nDTSTART:20270109T120000\r\n"
                "END:VEVENT\r\n",
                "it is not a calendar (no BEGIN:VCALENDAR): its events are not inside a calendar"},
        BadFile{
            "VCalendarOne",
            "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:Lunch\r\n"
            "DTSTART:20270109T120000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
            "it is a vCalendar 1.0 file, an older calendar format the organizer does not read (save it as "
            "iCalendar, version 2.0)"},
        BadFile{"CsvQuoteLeftOpen", "First Name,Notes\r\nAnn,\"Likes tea\r\nand cake\r\n",
                "line 2: a quoted field is not closed (the file may be cut short)"},
        BadFile{"CsvTextAfterQuote", "First Name,Last Name\r\n\"Ann\"e,Lee\r\n",
                "line 2: text follows the closing quote of a field"},
        BadFile{"CsvColumnsOfTwoModules", "Date,Notes\r\n2027-01-09,Snow\r\n",
                "its columns fit the Calendar/Scheduler and the Journal/Diary alike; name them as the "
                "organizer's own "
                "export does"},
        BadFile{"CsvHeaderOnly", "First Name,Last Name\r\n", "it holds no entries the organizer keeps"}),
    [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

class UnreadableFiles : public testing::Test {
protected:
    // Takes the path instead of bytes, because each caller prepares the file in its own way, or
    // leaves it out. The caller must do so before this call.
    void expectRefused(const std::filesystem::path& file, const std::string& fault) {
        const std::string before = exchange_test::fileBytes(organizer.databasePath());
        {
            auto connection = exchange_test::openHere();
            const formats::ImportSummary summary = exchange::importFile(*connection, file);
            EXPECT_EQ(summary.problem,
                      "The file \"" + file.string() + "\" cannot be imported: " + fault + ".");
        }
        EXPECT_EQ(exchange_test::fileBytes(organizer.databasePath()), before);
    }
    // Each test gets a new fixture and so its own folder, which keeps a file made by one test out
    // of the next.
    TempOrganizer organizer;
};

TEST_F(UnreadableFiles, MissingFile) {
    // Nothing has created this file, and its ending alone must not lead to a message about cards.
    expectRefused(organizer.dir() / "gone.vcf", "it does not exist");
}

TEST_F(UnreadableFiles, Folder) {
    std::filesystem::create_directory(organizer.dir() / "cards.vcf");
    expectRefused(organizer.dir() / "cards.vcf", "it is a folder, not a file");
}

TEST_F(UnreadableFiles, FileOverTheSizeLimit) {
    const auto file = organizer.dir() / "huge.csv";
    exchange_test::writeFileBytes(file, "First Name,Last Name\r\n");
    // One byte over the limit must be enough for a refusal. The header written before is a good
    // one, so the size is the only fault.
    std::filesystem::resize_file(file, formats::kMaxImportFileSize + 1); // sparse: quick to make
    expectRefused(file, "it is larger than 256 MiB, too large for a file of entries");
}

TEST_F(UnreadableFiles, FileWithoutReadPermission) {
    // Permissions do not stop the superuser from reading, so the import would not fail in the
    // expected way.
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser reads any file";
    const auto file = organizer.dir() / "secret.vcf";
    exchange_test::writeFileBytes(file, kCard);
    // Comes after the writing, since it takes the right to open the file from its owner as well.
    std::filesystem::permissions(file, std::filesystem::perms::none);
    expectRefused(file, "it cannot be read (Permission denied)");
}

TEST(ImportIntoALockedDatabase, SaysSoAndAddsNothing) {
    TempOrganizer organizer;
    const auto file = organizer.dir() / "card.vcf";
    exchange_test::writeFileBytes(file, kCard);
    const std::string before = exchange_test::fileBytes(organizer.databasePath());
    auto connection = exchange_test::openHere();
    // Without a short limit the import could wait much longer for a lock that this same thread
    // releases only after the call returns.
    connection->db().setBusyTimeout(100);
    SQLite::Database other(organizer.databasePath().string(), SQLite::OPEN_READWRITE);
    // Takes the lock at once, without waiting for a first write, and holds it until the ROLLBACK
    // below.
    other.exec("BEGIN EXCLUSIVE");
    const formats::ImportSummary summary = exchange::importFile(*connection, file);
    other.exec("ROLLBACK");
    // The wording differs from that for a bad file: it names both the file and the database, gives
    // SQLite's reason and says that nothing was added.
    EXPECT_EQ(summary.problem,
              "The entries of \"" + file.string() + "\" could not be added to the organizer database \"" +
                  connection->path().string() + "\": database is locked. Nothing was added.");
    EXPECT_EQ(exchange_test::fileBytes(organizer.databasePath()), before);
}

} // namespace
