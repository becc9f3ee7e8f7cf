// Files as they arrive after phones, mail programs and other systems had them: odd line ends, ragged CSV
// rows, UTF-16 without a byte order mark, 8-bit calendars. Each imports whole, and the summary says how
// it was read.
#include "ExchangeTestSupport.h"
#include "exchange/Import.h"
#include "formats/ModuleFields.h"
#include "formats/Text.h"
#include "support/TempOrganizer.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

using store::Table;
using testing_support::TempOrganizer;

// Writes awkward bytes to a file, imports them into a temporary organizer and compares the notices
// and the stored entries with what the case lists. The cases are rows of one table run by a single
// test body; small builders put together the UTF-16 bytes and the folded cards and events, so that
// one text can be tried with several line ends. A separate test at the end skips the readers and
// hands a ready-made reading to the step that adds it, to check that invalid bytes are mended
// there.
struct AwkwardFile {
    // Also becomes the end of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    std::string bytes;                 // the file's content, written as it stands
    Table table;                       // the module its entries go to
    std::vector<store::Record> fields; // per entry added, the fields to check and their texts
    std::vector<std::string> notices;  // the summary's notices, in order
};

// A case by its name in failure messages, not as bytes.
void PrintTo(const AwkwardFile& file, std::ostream* out) {
    *out << file.name;
}

class AwkwardFiles : public testing::TestWithParam<AwkwardFile> {};

TEST_P(AwkwardFiles, ImportWholeAndSayHowTheyWereRead) {
    TempOrganizer organizer;
    // The same neutral name serves cards, calendars and CSV, so the format has to be found from
    // the content.
    const std::filesystem::path file = organizer.dir() / "input.txt";
    exchange_test::writeFileBytes(file, GetParam().bytes);
    // Declared outside the block so that it outlives the connection, which is closed before the
    // stored entries are read back.
    formats::ImportSummary summary;
    {
        auto connection = exchange_test::openHere();
        summary = exchange::importFile(*connection, file);
    }
    ASSERT_TRUE(summary.succeeded()) << summary.problem;
    // Compares the whole list, so a case with no notices also fails when the import reports one it
    // should not.
    EXPECT_EQ(summary.notices, GetParam().notices) << formats::summaryText(summary);
    for (const std::string& notice : GetParam().notices)
        EXPECT_NE(formats::summaryText(summary).find(notice), std::string::npos);

    const std::vector<store::Record> added =
        exchange_test::addedRecords(organizer.databasePath(), GetParam().table);
    // Stops here on a wrong count, because the loop below uses the same index for the added
    // entries and the expected ones.
    ASSERT_EQ(added.size(), GetParam().fields.size()) << formats::summaryText(summary);
    for (std::size_t r = 0; r < added.size(); ++r) {
        // Only the fields a case lists are compared; a field left out may hold anything.
        for (const auto& [field, text] : GetParam().fields[r])
            EXPECT_EQ(exchange_test::textOf(added[r], field), text) << "entry " << r << ", " << field;
        // Unlike the comparison above, this covers all fields of the entry, listed or not.
        for (const auto& [field, text] : added[r])
            EXPECT_TRUE(formats::isValidUtf8(text)) << "entry " << r << ", " << field << " is not UTF-8";
    }
}

// ASCII or UTF-8 text as UTF-16 bytes without a byte order mark.
std::string utf16(const std::string& text, bool bigEndian) {
    const QString wide = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    std::string bytes;
    // Each QChar is one 16-bit unit, so a character beyond U+FFFF would pass through here as two
    // units, each written in the chosen byte order.
    for (const QChar unit : wide) {
        const char high = static_cast<char>(unit.unicode() >> 8);
        const char low = static_cast<char>(unit.unicode() & 0xFF);
        // The byte order decides which half goes first: "ü" is U+00FC, so it becomes 00 FC in
        // big-endian and FC 00 in little-endian order.
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// The notes expected after unfolding. The folded line goes on with two blanks: the first only
// marks the continuation and is dropped, the second is the real blank between "at" and "home:".
// Dropping both, or neither, would fail the comparison.
const std::string kCallMe = "Call me on weekdays only, at home: 555-0199 after six";

// A card whose note is folded inside "at home:", each line ended by the given line end.
std::string foldedCard(const std::string& end, const std::string& foldEnd) {
    // The fold has a line end of its own, so a case can break the note differently from the other
    // lines. With "\r\r\n" the doubled return must count as one line end, or the note would be cut
    // at the fold.
    return "BEGIN:VCARD" + end + "VERSION:3.0" + end + "N:Lee;Ann;;;" + end + "FN:Ann Lee" + end +
           "NOTE:Call me on weekdays only, at" + foldEnd + "  home: 555-0199 after six" + end + "END:VCARD" +
           end;
}

// An event whose description is folded inside "at home:".
std::string foldedEvent(const std::string& end, const std::string& foldEnd) {
    // Holds a complete calendar, so two results can be joined into one file with four kinds of
    // line end; that file must then give two events.
    return "BEGIN:VCALENDAR" + end + "VERSION:2.0" + end + "PRODID:-//Example//Phone//EN" + end +
           "BEGIN:VEVENT" + end + "UID:lunch-1" + end + "SUMMARY:Lunch" + end + "DTSTART:20270109T120000" +
           end + "DESCRIPTION:Call me on weekdays only, at" + foldEnd + "  home: 555-0199 after six" + end +
           "END:VEVENT" + end + "END:VCALENDAR" + end;
}

// Counts rows that differ from the header in either direction. With a header of three columns,
// "Ann" has 1 field and "Bob,Smith,Likes tea,and cake" has 4, while "Cid,Moss," has exactly 3,
// which gives 2 rows. A trailing comma alone also makes a row too long, but the empty field it
// adds loses no text, so no second sentence follows.
const std::string kRagged = "2 rows had more or fewer fields than the header; what they had was read.";
const std::string kUtf16 = "The file was read as UTF-16 text.";
// Expected for the calendar whose bytes E9, FC and DF stand for é, ü and ß. In that case the "e"
// after DF is written as \x65, because a plain "e" would be taken as one more digit of the hex
// escape.
const std::string kWindows1252 = "The file is not UTF-8; it was read as Windows-1252 text.";

// An unknown time zone keeps the clock time as written, so 090000 becomes 9:00 AM, with a notice.
// Birthdays without a year show only month and day, and 1604 counts as no year: 1604-03-02 gives
// "March 2". Birthday columns that form no real date, such as month 13 and day 40, leave BDay
// empty and go to the notes instead of being lost. A card with an empty N takes its last name from
// FN. The CSV row that stops after "Ann" must give an empty LName but a single blank in HNotes.
INSTANTIATE_TEST_SUITE_P(
    Cases, AwkwardFiles,
    testing::Values(
        AwkwardFile{
            "CalendarWithBlanksBeforeTimesAndAZoneNobodyKnows",
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Lunch\r\n"
            "DTSTART: 20270109T120000\r\nDTEND:  20270109T130000\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\n"
            "UID:b\r\nSUMMARY:Launch\r\nDTSTART;TZID=Mars/Olympus_Mons:20270110T090000\r\nEND:VEVENT\r\n"
            "END:VCALENDAR\r\n",
            Table::Planner,
            {{{"Event", "Lunch"}, {"Date", "January 9, 2027"}, {"Time", "12:00 PM - 1:00 PM"}},
             {{"Event", "Launch"}, {"Date", "January 10, 2027"}, {"Time", "9:00 AM"}}},
            {"The time zone \"Mars/Olympus_Mons\" of 1 time is neither in the file nor a zone this "
             "computer knows; they were read as local time."}},
        AwkwardFile{"CardBirthdaysWithoutAYear",
                    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Ann;;;\r\nBDAY:--1115\r\nEND:VCARD\r\n"
                    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ray;Bo;;;\r\nBDAY:1604-03-02\r\nEND:VCARD\r\n",
                    Table::Phone,
                    {{{"BDay", "November 15"}}, {{"BDay", "March 2"}}},
                    {}},
        AwkwardFile{"CardOfACompany",
                    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;;;;\r\nFN:Harbor Freight Lines\r\n"
                    "ORG:Harbor Freight Lines;Dispatch\r\nROLE:Night dispatcher\r\nEND:VCARD\r\n",
                    Table::Phone,
                    {{{"FName", ""},
                      {"LName", "Harbor Freight Lines"},
                      {"BNotes", "Company: Harbor Freight Lines, Dispatch\nRole: Night dispatcher"}}},
                    {}},
        AwkwardFile{
            "CsvBirthdayInThreeColumns",
            "First Name,Last Name,Birth Year,Birth Month,Birth Day,Anniversary Month,Anniversary Day\r\n"
            "Ann,Lee,1980,11,15,6,2\r\nBo,Ray,,3,2,,\r\nCy,Fox,1990,13,40,,\r\n",
            Table::Phone,
            {{{"BDay", "November 15, 1980"}, {"Ann", "June 2"}},
             {{"BDay", "March 2"}, {"Ann", ""}},
             {{"BDay", ""}, {"HNotes", "Birth Year: 1990\nBirth Month: 13\nBirth Day: 40"}}},
            {}},
        AwkwardFile{"CardWithCrCrLf",
                    foldedCard("\r\r\n", "\r\r\n"),
                    Table::Phone,
                    {{{"FName", "Ann"}, {"LName", "Lee"}, {"HNotes", kCallMe}}},
                    {}},
        AwkwardFile{
            "CardWithMixedLineEnds",
            "BEGIN:VCARD\rVERSION:3.0\nN:Lee;Ann;;;\r\nFN:Ann Lee\r\r\nNOTE:Call me on weekdays only, "
            "at\r\n  home: 555-0199\r\r\n  after six\rEND:VCARD\n",
            Table::Phone,
            {{{"FName", "Ann"}, {"LName", "Lee"}, {"HNotes", kCallMe}}},
            {}},
        AwkwardFile{"CalendarWithCrCrLf",
                    foldedEvent("\r\r\n", "\r\r\n"),
                    Table::Planner,
                    {{{"Event", "Lunch"}, {"Date", "January 9, 2027"}, {"Notes", kCallMe}}},
                    {}},
        AwkwardFile{"CalendarWithMixedLineEnds",
                    foldedEvent("\n", "\r") + foldedEvent("\r", "\r\r\n"),
                    Table::Planner,
                    {{{"Event", "Lunch"}, {"Notes", kCallMe}}, {{"Event", "Lunch"}, {"Notes", kCallMe}}},
                    {}},
        AwkwardFile{"CsvWithCrCrLfAndBreaksInQuotes",
                    "First Name,Last Name,Notes\r\r\nAnn,Lee,\"Line one\r\r\nLine two\rLine three\"\r\r\n"
                    "Bob,Smith,\"Only\nline\"\r",
                    Table::Phone,
                    {{{"FName", "Ann"}, {"LName", "Lee"}, {"HNotes", "Line one\nLine two\nLine three"}},
                     {{"FName", "Bob"}, {"LName", "Smith"}, {"HNotes", "Only\nline"}}},
                    {}},
        AwkwardFile{"CsvWithATrailingEmptyFieldPerRow",
                    "First Name,Last Name,Notes\r\nAnn,Lee,Likes tea,\r\nBob,Smith,,\r\n",
                    Table::Phone,
                    {{{"FName", "Ann"}, {"LName", "Lee"}, {"HNotes", "Likes tea"}},
                     {{"FName", "Bob"}, {"LName", "Smith"}}},
                    {kRagged}},
        AwkwardFile{"CsvWithShortAndLongRows",
                    "First Name,Last Name,Notes\nAnn\nBob,Smith,Likes tea,and cake\nCid,Moss,\n",
                    Table::Phone,
                    {{{"FName", "Ann"}, {"LName", ""}, {"HNotes", " "}},
                     {{"FName", "Bob"}, {"LName", "Smith"}, {"HNotes", "Likes tea"}},
                     {{"FName", "Cid"}, {"LName", "Moss"}}},
                    {kRagged + " 1 field past the header's last column held text that was not imported."}},
        AwkwardFile{"CardInUtf16LittleEndianWithoutMark",
                    utf16(foldedCard("\r\n", "\r\n") + "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Müller;Jürgen;;;\r\n"
                                                       "END:VCARD\r\n",
                          false),
                    Table::Phone,
                    {{{"FName", "Ann"}, {"HNotes", kCallMe}}, {{"FName", "Jürgen"}, {"LName", "Müller"}}},
                    {kUtf16}},
        AwkwardFile{"CsvInUtf16BigEndianWithoutMark",
                    utf16("First Name,Last Name\r\nJürgen,Müller\r\n", true),
                    Table::Phone,
                    {{{"FName", "Jürgen"}, {"LName", "Müller"}}},
                    {kUtf16}},
        AwkwardFile{
            "CalendarInLatin1",
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:1\r\nSUMMARY:Caf\xE9 with J\xFCrgen\r\n"
            "DESCRIPTION:Stra\xDF\x65 5\\, 2. Stock\r\nDTSTART:20270109T120000\r\nEND:VEVENT\r\n"
            "END:VCALENDAR\r\n",
            Table::Planner,
            {{{"Event", "Café with Jürgen"}, {"Notes", "Straße 5, 2. Stock"}}},
            {kWindows1252}}),
    [](const testing::TestParamInfo<AwkwardFile>& info) { return std::string(info.param.name); });

// No reader is known to give bytes that are not UTF-8 today; whatever one gives in future, the last step
// before the database mends them.
TEST(AddedEntries, HoldOnlyUtf8EvenWhenAReaderGaveOtherBytes) {
    TempOrganizer organizer;
    // Filled by hand as a reader would leave it, with a summary that has no problem set and one
    // batch to add.
    exchange::ReadImport read;
    read.summary.file = organizer.dir() / "input.vcf";
    read.summary.format = formats::Format::VCard;
    store::NewRecords batch{Table::Phone, formats::moduleFieldNames(Table::Phone), {}};
    std::vector<std::string> record;
    // A record needs one text per field in the order of the field names. FName gets a lone FC
    // byte, which is not valid UTF-8; LName gets C3 BC, the valid form of "ü"; the rest stay
    // empty.
    for (const std::string& name : batch.fields)
        record.push_back(name == "FName" ? "J\xFCrgen" : name == "LName" ? "M\xC3\xBCller" : "");
    batch.records.push_back(record);
    read.batches.push_back(batch);
    formats::ImportSummary summary;
    {
        auto connection = exchange_test::openHere();
        summary = exchange::addReadImport(*connection, std::move(read));
    }
    ASSERT_TRUE(summary.succeeded()) << summary.problem;
    // The count is 1 although two fields hold bytes beyond ASCII, since only FName needed mending.
    EXPECT_EQ(summary.notices,
              std::vector<std::string>{"1 field held bytes that are not characters; each such "
                                       "byte was replaced by \"\uFFFD\"."});
    const std::vector<store::Record> added =
        exchange_test::addedRecords(organizer.databasePath(), Table::Phone);
    ASSERT_EQ(added.size(), 1u);
    // One bad byte gives one replacement character, and the letters around it stay.
    EXPECT_EQ(exchange_test::textOf(added[0], "FName"), "J\uFFFDrgen");
    EXPECT_EQ(exchange_test::textOf(added[0], "LName"), "Müller");
}

} // namespace
