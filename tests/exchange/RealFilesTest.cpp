// Files as the standards show them and as common programs write them give the expected records.
#include "ExchangeTestSupport.h"
#include "exchange/Import.h"
#include "formats/ModuleFields.h"
#include "support/TempOrganizer.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

namespace {

using store::Record;
using store::Table;
using testing_support::TempOrganizer;

// Times with a zone are read into the local time of the machine; the expectations are for Berlin.
class BerlinTime : public testing::Environment {
public:
    // GoogleTest calls this once, before the first test runs. The zone is set for the whole
    // process, so it holds for any other test in the same program too.
    void SetUp() override {
        // The last argument replaces a TZ the machine already has; with 0 the expectations would
        // depend on where the tests run.
        setenv("TZ", "Europe/Berlin", 1);
        // Makes the C library take up the new TZ; not every local-time function is bound to look
        // at the variable again by itself.
        tzset();
    }
};
// The variable exists to make the call run before main. GoogleTest owns the environment and
// deletes it, so nothing here may.
const testing::Environment* const berlin = testing::AddGlobalTestEnvironment(new BerlinTime);

// One record that the import should add, and the module it belongs to.
struct Expected {
    Table table;
    Record texts; // the fields that hold text; every other field is empty (notes hold the blank Save writes)
};

// One sample file and everything its import should yield. Lists left out at the end of an
// initializer are empty, and the test still compares them: a file without notices here must give
// none.
struct RealFile {
    // The bare file name, which sampleFile() turns into a path.
    const char* file;
    // Records of one module must stand in the order the import adds them. Records of different
    // modules may be mixed, since the test picks them out table by table.
    std::vector<Expected> records;
    std::vector<std::string> ignored; // properties named in the summary as not imported
    std::vector<std::string> notices; // the summary's notices, in order
};

// Turns the short list of an expectation into a whole record, so that a field the import filled by
// mistake fails the comparison instead of going unnoticed.
Record fullRecord(Table table, const Record& texts) {
    Record record;
    // For Kenji Watanabe, who has four texts, this presets all other fields to "" and the notes
    // fields to a single blank.
    for (const formats::FieldInfo& field : formats::moduleFields(table))
        record[std::string(field.name)] = field.isNotes() ? " " : "";
    // A misspelt field name in an expectation adds a key the stored record lacks, and the
    // comparison fails.
    for (const auto& [field, text] : texts)
        record[field] = text;
    return record;
}

// Compared word for word, count included, so it fits a file in which exactly one card was read
// this way. A change to the summary's wording has to be made here too.
const std::string kReadAsWindows1252 =
    "1 card has 8-bit text without a character set; it was read as Windows-1252.";

// Shared by the three suites below, one for each format; they differ in their files, not in what
// is checked.
class RealFiles : public testing::TestWithParam<RealFile> {};

// Imports one sample file and checks the result from two sides: the records now in the database,
// and the summary's account of them. The format is not passed in; the import has to tell it from
// the file.
TEST_P(RealFiles, GiveTheExpectedRecords) {
    // A new organizer for each file, so records of one import never mix with those of another.
    TempOrganizer organizer;
    auto connection = exchange_test::openHere();
    const formats::ImportSummary summary =
        exchange::importFile(*connection, exchange_test::sampleFile(GetParam().file));
    // Stops here on failure, with the import's own explanation, rather than listing every record
    // as missing.
    ASSERT_TRUE(summary.succeeded()) << summary.problem;
    // Goes through modules with no expected records as well. Their expected list is empty, so a
    // calendar entry that landed in the wrong module fails there.
    for (Table table : store::kModuleTables) {
        std::vector<Record> expected;
        for (const Expected& record : GetParam().records)
            if (record.table == table)
                expected.push_back(fullRecord(table, record.texts));
        // Reads the records by the database's path, not through the connection that imported them,
        // so it sees what was really stored. On failure the whole summary is printed.
        EXPECT_EQ(exchange_test::addedRecords(organizer.databasePath(), table), expected)
            << formats::summaryText(summary);
        // The number the user is told must agree with what was found in the database.
        EXPECT_EQ(summary.addedTo(table), expected.size());
    }
    // Names are compared in the summary's order; how often each property occurred is not checked
    // here.
    std::vector<std::string> ignored;
    for (const formats::NamedCount& property : summary.ignoredProperties)
        ignored.push_back(property.name);
    EXPECT_EQ(ignored, GetParam().ignored);
    EXPECT_EQ(summary.notices, GetParam().notices);
}

// What has no field of its own goes into the notes as labelled lines, on the side it belongs to: a
// mobile number as "Mobile: 0170 1234567" in HNotes, a work country as "Business Country: Canada"
// in BNotes. Dates are written out, "August 8, 2009", or "February 3" when the card gives no year.
// The third list names properties that found no place at all. Tests are called File0, File1 and so
// on by position, so a file inserted in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    VCard, RealFiles,
    testing::Values(
        RealFile{
            "rfc6350-example.vcf",
            {{Table::Phone,
              {{"FName", "Simon"},
               {"LName", "Perreault"},
               {"BDay", "February 3"},
               {"Ann", "August 8, 2009"},
               {"HNotes", "Name suffix: ing. jr,M.Sc.\nHome Web page: http://nomis80.org"},
               {"BPhone", "+1-418-656-9254;ext=102"},
               {"BAddress", "Suite D2-630, 2875 Laurier"},
               {"BCity", "Quebec"},
               {"BState", "QC"},
               {"BZIP", "G1V 2M2"},
               {"BCustom", "simon.perreault@viagenie.ca"},
               {"BNotes", "Company: Viagenie\nBusiness Country: Canada\nBusiness Mobile: +1-418-262-6501"}}}},
            {"LANG", "GENDER", "GEO", "KEY", "TZ"}},
        RealFile{
            "rfc2426-examples.vcf",
            {{Table::Phone,
              {{"FName", "Frank"},
               {"LName", "Dawson"},
               {"HCustom", "Frank_Dawson@Lotus.com"},
               {"HNotes", "Web page: http://home.earthlink.net/~fdawson"},
               {"BPhone", "+1-919-676-9515"},
               {"BAddress", "6544 Battleford Drive"},
               {"BCity", "Raleigh"},
               {"BState", "NC"},
               {"BZIP", "27613-3502"},
               {"BCustom", "fdawson@earthlink.net"},
               {"BNotes", "Company: Lotus Development Corporation\nBusiness Country: U.S.A.\nBusiness Fax: "
                          "+1-919-676-9564"}}},
             {Table::Phone,
              {{"FName", "Tim"},
               {"LName", "Howes"},
               {"HCustom", "howes@netscape.com"},
               {"BPhone", "+1-415-937-3419"},
               {"BAddress", "501 E. Middlefield Rd."},
               {"BCity", "Mountain View"},
               {"BState", "CA"},
               {"BZIP", " 94043"},
               {"BNotes", "Company: Netscape Communications Corp.\nBusiness Country: U.S.A.\nBusiness Fax: "
                          "+1-415-528-4164"}}}},
            {}},
        RealFile{
            "outlook-2.1-windows-1252.vcf",
            {{Table::Phone,
              {{"FName", "Jürgen"},
               {"LName", "Müller"},
               {"BDay", "April 12, 1970"},
               {"HPhone", "(030) 7654321"},
               {"HCustom", "juergen@example.de"},
               {"HNotes", "Mobile: 0170 1234567\nBrötchen jeden Morgen.\nAuch sonntags geöffnet."},
               {"BPhone", "(030) 1234567"},
               {"BAddress", "Hauptstraße 5"},
               {"BCity", "Berlin"},
               {"BZIP", "10115"},
               {"BNotes", "Business Country: Deutschland\nCompany: Bäckerei Müller\nJob title: Meister"}}},
             // The assistant's card, written inside the first as its AGENT, is an entry of its own.
             {Table::Phone, {{"FName", "Amy"}, {"LName", "Assistant"}, {"HPhone", "555-0199"}}}},
            {"LABEL", "LOGO", "REV"},
            {"1 card was written inside another card (line 21); it was read as a card of its own."}},
        RealFile{"phone-2.1-utf8.vcf",
                 {{Table::Phone,
                   {{"FName", "太郎"},
                    {"LName", "山田"},
                    {"HPhone", "03-1234-5678"},
                    {"HCustom", "taro@example.jp"},
                    {"HNotes", "Mobile: 090-1234-5678"}}},
                  {Table::Phone,
                   {{"FName", "Anna"},
                    {"LName", "Smith"},
                    {"HNotes", "Met at the conference."},
                    {"BPhone", "555-0100"}}}},
                 {"PHOTO"}},
        // Cyrillic in Windows-1251 that only the LABEL names: the card's other values are read in it. The
        // second card names only UTF-8, so its 8-bit name falls back to Windows-1252, and the summary says
        // so.
        RealFile{"phone-2.1-windows-1251.vcf",
                 {{Table::Phone,
                   {{"FName", "Иван"},
                    {"MName", "Сергеевич"},
                    {"LName", "Петров"},
                    {"HPhone", "(495) 123-45-67"},
                    {"HAddress", "ул. Ленина, 5"},
                    {"HCity", "Москва"},
                    {"HZIP", "101000"},
                    {"HNotes", "Home Country: Россия\nЗвонить после\nшести"},
                    {"BNotes", "Company: Рога и копыта"}}},
                  {Table::Phone, {{"FName", "Àííà"}, {"LName", "Ñèäîðîâà"}, {"HNotes", "Привет"}}}},
                 {"LABEL"},
                 {kReadAsWindows1252}},
        RealFile{"phone-2.1-no-charset.vcf",
                 {{Table::Phone,
                   {{"FName", "Jürgen"},
                    {"LName", "Müller"},
                    {"HNotes", "Café € 5"},
                    {"BAddress", "Hauptstraße 5"},
                    {"BCity", "Köln"},
                    {"BZIP", "50667"}}}},
                 {},
                 {kReadAsWindows1252}},
        RealFile{"addressbook-3.0.vcf",
                 {{Table::Phone,
                   {{"FName", "Johnny"},
                    {"LName", "Appleseed"},
                    {"BDay", "February 24"},
                    {"Ann", "June 12, 2004"},
                    {"Custom", "Johnny"},
                    {"HPhone", "+1 (408) 555-1212"},
                    {"HAddress", "1 Infinite Loop"},
                    {"HCity", "Cupertino"},
                    {"HState", "CA"},
                    {"HZIP", "95014"},
                    {"HCustom", "johnny@example.com"},
                    {"HNotes", "Mobile: +1 (408) 555-5270\nHome Country: United States"},
                    {"BCustom", "johnny_appleseed@mac.com"},
                    {"BNotes", "Company: Apple Inc."}}}},
                 {"PRODID", "X-ABADR", "X-ABLABEL", "PHOTO", "X-SOCIALPROFILE"}},
        RealFile{
            "webmail-3.0.vcf",
            {{Table::Phone,
              {{"FName", "María José"},
               {"LName", "García"},
               {"BDay", "July 30, 1985"},
               {"HAddress", "Calle Mayor, 12"},
               {"HCity", "Madrid"},
               {"HZIP", "28013"},
               {"HCustom", "mj.garcia@example.es"},
               {"HNotes", "Mobile: +34 600 123 456\nHome Country: España\nConocida del trabajo, muy amable.\n"
                          "Llamar por la tarde."}}}},
            {"CATEGORIES"}}),
    [](const testing::TestParamInfo<RealFile>& info) { return "File" + std::to_string(info.index); });

// The festival's title does not fit its field: "Event" keeps the first 35 characters, up to "de
// M", and the notes hold the full title. An event of several days keeps its first day as the date
// and gets its last day in the notes, so a DTEND of July 9 reads "Ends: July 8, 2007". Categories
// and the repeat rule, which the planner has no fields for, become notes lines as well. A journal
// entry's title follows its text as a "Title:" line.
INSTANTIATE_TEST_SUITE_P(
    ICalendar, RealFiles,
    testing::Values(
        // The meeting is at 8:30 in New York (EST), 14:30 in Berlin; the festival's DTEND is the day after
        // it.
        RealFile{"rfc5545-examples.ics",
                 {{Table::Planner,
                   {{"Date", "November 12, 1998"},
                    {"Time", "2:30 PM - 3:30 PM"},
                    {"Event", "XYZ Project Review"},
                    {"Location", "1CP Conference Room 4350"},
                    {"WithWho", "employee-A@example.com"},
                    {"Notes", "Project XYZ Review Meeting\nCategories: MEETING"}}},
                  {Table::Planner,
                   {{"Date", "November 2, 1997"},
                    {"Time", "All day"},
                    {"Event", "Our Blissful Anniversary"},
                    {"Notes", "Categories: ANNIVERSARY, PERSONAL, SPECIAL OCCASION\nRepeats: FREQ=YEARLY"}}},
                  {Table::Planner,
                   {{"Date", "June 28, 2007"},
                    {"Time", "All day"},
                    {"Event", "Festival International de Jazz de M"},
                    {"Notes", "Event: Festival International de Jazz de Montreal\nEnds: July 8, 2007"}}},
                  {Table::Journal,
                   {{"Date", "March 17, 1997"},
                    {"Entry", "1. Staff meeting: Participants include Joe, Lisa, and Bob. Aurora project "
                              "plans were reviewed. "
                              "There is currently no budget reserves for this project. Lisa will escalate to "
                              "management. Next "
                              "meeting on Tuesday.\n2. Telephone Conference: ABC Corp. sales representative "
                              "called to discuss "
                              "new printer. Promised to get us a demo by Friday.\n3. Henry Miller (Handsoff "
                              "Insurance): Car was "
                              "totaled by tree. Is looking into a loaner car. 555-2323 (tel).\nTitle: Staff "
                              "meeting minutes"}}}},
                 {"ORGANIZER"}},
        // UTC times; an attendee with a name and one with an address only.
        RealFile{"webcalendar-utc.ics",
                 {{Table::Planner,
                   {{"Date", "January 9, 2027"},
                    {"Time", "9:30 AM - 10:30 AM"},
                    {"Event", "Dentist"},
                    {"Location", "Oak Street Dental, 55 Oak Street"}}},
                  {Table::Planner,
                   {{"Date", "February 8, 2027"},
                    {"Time", "All day"},
                    {"Event", "Priya's birthday"},
                    {"WithWho", "Priya Natarajan, sam@example.com"}}}},
                 {"VALARM"}},
        // A Windows zone name defined by its VTIMEZONE: summer time in Berlin too.
        RealFile{"desktop-windows-zone.ics",
                 {{Table::Planner,
                   {{"Date", "July 15, 2027"},
                    {"Time", "10:00 AM - 11:00 AM"},
                    {"Event", "Budget review"},
                    {"Location", "Room 4"},
                    {"Notes", "Quarterly numbers.\n"}}}},
                 {"VALARM"}},
        // The zone the events name stands after them; its rules still give winter and summer time.
        RealFile{
            "zone-after-events.ics",
            {{Table::Planner,
              {{"Date", "January 15, 2027"}, {"Time", "3:00 PM - 4:00 PM"}, {"Event", "Winter planning"}}},
             {Table::Planner,
              {{"Date", "July 15, 2027"}, {"Time", "3:00 PM - 4:30 PM"}, {"Event", "Summer planning"}}}},
            {}}),
    [](const testing::TestParamInfo<RealFile>& info) { return "File" + std::to_string(info.index); });

// Unlike the cards and calendars above, which give "March 17, 1997", dates here keep the file's
// form: "3/3/1961", "1987-12-12", "05/30/2027". Times are still put into the planner's form,
// "10:00 AM - 1:00 PM" or "All day". A second value for a filled field goes to the notes: Sofia's
// first home address is in HCustom, the other becomes "Home E-mail: ..." in HNotes. No ignored
// properties or notices are expected for any of these files; columns that were not recognized are
// reported separately and checked in the test below.
INSTANTIATE_TEST_SUITE_P(
    Csv, RealFiles,
    testing::Values(
        // Dates stay as the file writes them; "0/0/00" is the desktop program's way of writing no date.
        RealFile{
            "desktop-contacts.csv",
            {{Table::Phone,
              {{"FName", "Margaret"},
               {"MName", "Ann"},
               {"LName", "Holloway"},
               {"BDay", "3/3/1961"},
               {"HPhone", "(201) 555-4471"},
               {"HAddress", "14 Larch Lane, Apt. 2"},
               {"HCity", "Millbrook"},
               {"HState", "NY"},
               {"HZIP", "12545"},
               {"HCustom", "maggie@example.com"},
               {"HNotes",
                "Name prefix: Dr.\nHome Country: United States\nMobile: (201) 555-7777\nPrefers calls "
                "after six.\nHas a dog.\nWeb page: http://example.com/maggie"},
               {"BPhone", "(201) 555-9000"},
               {"BAddress", "1 Clinic Way"},
               {"BCity", "Millbrook"},
               {"BState", "NY"},
               {"BZIP", "12545"},
               {"BNotes", "Company: Millbrook Clinic\nDepartment: Cardiology\nJob title: Physician\nBusiness "
                          "Country: United States\nBusiness Fax: (201) 555-9001"}}},
             {Table::Phone,
              {{"FName", "Thomas"},
               {"LName", "Okafor"},
               {"BDay", "7/19/1975"},
               {"HPhone", "388-1020"},
               {"HAddress", "902 Harbor Road"},
               {"HCity", "Salem"},
               {"HState", "MA"},
               {"HZIP", "01970"},
               {"HCustom", "tom@example.org"}}}},
            {}},
        RealFile{"mail-client-contacts.csv",
                 {{Table::Phone,
                   {{"FName", "Elena"},
                    {"LName", "Vasquez"},
                    {"Custom", "Ellie"},
                    {"HPhone", "622-7781"},
                    {"HAddress", "7 Cypress Court"},
                    {"HCity", "Tucson"},
                    {"HState", "AZ"},
                    {"HZIP", "85701"},
                    {"HCustom", "elena@example.net"},
                    {"HNotes", "Book club on the first Thursday."},
                    {"BPhone", "622-1000"}}},
                  {Table::Phone,
                   {{"FName", "Kenji"},
                    {"LName", "Watanabe"},
                    {"HPhone", "512-8831"},
                    {"HCustom", "kenji@example.jp"}}}},
                 {}},
        // Numbered groups of columns: labels say where each value belongs; " ::: " parts several values.
        RealFile{"webmail-contacts.csv",
                 {{Table::Phone,
                   {{"FName", "Sofia"},
                    {"MName", "Maria"},
                    {"LName", "Rossi"},
                    {"BDay", "1987-12-12"},
                    {"Custom", "Sofi"},
                    {"HAddress", "240 Vine Street"},
                    {"HCity", "Napa"},
                    {"HState", "CA"},
                    {"HZIP", "94559"},
                    {"HCustom", "sofia@example.it"},
                    {"HNotes",
                     "Sends the best holiday cards.\nHome Country: United States\nHome E-mail: "
                     "sofia.rossi@example.com\nMobile: +39 333 123 4567\nWeb page: https://example.it/sofia"},
                    {"BPhone", "845-7070"},
                    {"BCustom", "info@trattoria.example"},
                    {"BNotes", "Company: Rossi's Trattoria\nJob title: Owner"}}}},
                 {}},
        RealFile{"web-calendar.csv",
                 {{Table::Planner,
                   {{"Date", "05/30/2027"},
                    {"Time", "10:00 AM - 1:00 PM"},
                    {"Event", "Final exam"},
                    {"Location", "Columbia Room 100"},
                    {"Notes", "Two essay questions, bring pens"}}},
                  {Table::Planner,
                   {{"Date", "03/22/2027"},
                    {"Time", "All day"},
                    {"Event", "Spring break"},
                    {"Notes", "Ends: 03/26/2027"}}}},
                 {}},
        // Semicolons between the fields, as some spreadsheets write them.
        RealFile{"diary.csv",
                 {{Table::Journal,
                   {{"Date", "2027-01-09"},
                    {"Entry",
                     "Title: Snow\nThe first snow of the year; the children built a snowman.\nWe had cocoa "
                     "afterwards."}}},
                  {Table::Journal, {{"Date", "2027-01-10"}, {"Entry", "Quiet day."}}}},
                 {}}),
    [](const testing::TestParamInfo<RealFile>& info) { return "File" + std::to_string(info.index); });

// Covers the parts of the summary that RealFiles does not compare: skipped items, shortened fields
// and unknown columns. All the files go into one organizer through one connection, which does no
// harm because only the summaries are examined, not the records.
TEST(RealFilesSummary, NamesWhatWasSkippedAndTheColumnsItDidNotKnow) {
    TempOrganizer organizer;
    auto connection = exchange_test::openHere();
    const auto calendar =
        exchange::importFile(*connection, exchange_test::sampleFile("rfc5545-examples.ics"));
    // Sizes are asserted before the first element is used, as indexing an empty list would be
    // undefined.
    ASSERT_EQ(calendar.skipped.size(), 1u);
    // The to-do in this file is neither an event nor a journal entry, so it must be counted as
    // skipped rather than vanish silently.
    EXPECT_EQ(calendar.skipped[0].what, "to-do");
    EXPECT_EQ(calendar.skipped[0].count, 1u);
    ASSERT_EQ(calendar.shortened.size(), 1u);
    // Counted from 1: the festival is the third record expected from this file.
    EXPECT_EQ(calendar.shortened[0].item.number, 3);
    // The field that was cut, and below it the field that took the full text. Together they let
    // the summary tell the user where the rest went; the stored texts themselves are checked by
    // RealFiles.
    EXPECT_EQ(calendar.shortened[0].field, "Event");
    EXPECT_EQ(calendar.shortened[0].notesField, "Notes");

    const auto cards = exchange::importFile(*connection, exchange_test::sampleFile("addressbook-3.0.vcf"));
    // The file holds a contact group besides Johnny Appleseed's card. It must not become a phone
    // record, and RealFiles confirms that one record is added.
    ASSERT_EQ(cards.skipped.size(), 1u);
    EXPECT_EQ(cards.skipped[0].what, "contact group");

    const auto desktop = exchange::importFile(*connection, exchange_test::sampleFile("desktop-contacts.csv"));
    // The whole list is compared, here and for the two files below, so a column that stops being
    // recognized fails the test just as a missing name does. RealFiles would not always notice,
    // since it looks at records and not at columns.
    EXPECT_EQ(desktop.unknownColumns, std::vector<std::string>{"E-mail Display Name"});
    const auto web = exchange::importFile(*connection, exchange_test::sampleFile("webmail-contacts.csv"));
    // The group columns with several values are all understood in this file; "Labels" is the one
    // that has no counterpart.
    EXPECT_EQ(web.unknownColumns, std::vector<std::string>{"Labels"});
    const auto calendarCsv = exchange::importFile(*connection, exchange_test::sampleFile("web-calendar.csv"));
    // "Private" is reported and not put into the notes: the records RealFiles expects from this
    // file hold no such line.
    EXPECT_EQ(calendarCsv.unknownColumns, std::vector<std::string>{"Private"});
}

} // namespace
