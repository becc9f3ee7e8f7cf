// Export then import gives back every field's text, for each module and format, over odd texts.
#include "ExchangeTestSupport.h"
#include "exchange/Export.h"
#include "exchange/Import.h"
#include "formats/ModuleFields.h"
#include "support/TempOrganizer.h"

#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using exchange_test::addedRecords;
using exchange_test::repeated;
using exchange_test::settingsWithCaptions;
using exchange_test::textOf;
using formats::Format;
using store::Record;
using store::Table;
using testing_support::TempOrganizer;

// Each record leans on a different weak spot of the two file formats. The first holds the
// characters that CSV and vCard use as syntax: commas, semicolons, quotes, backslashes and line
// breaks. The second mixes scripts and joined emoji. BPhone "(030) 1234" has no BAreacode beside
// it, so the import must leave the parentheses in the number and the area code empty. A field that
// a record does not name is expected back empty, or as a single blank if it is a notes field.
std::vector<Record> phoneRecords() {
    return {
        {{"FName", "Ann, \"Nan\""},
         {"MName", "de;la"},
         {"LName", "O'Brien\\Smith"},
         {"BDay", "March 3, 1961"},
         {"Ann", "01/09/2027"},
         {"Custom", "Nan, the 1st"},
         {"HAreacode", "555"},
         {"HPhone", "201-4471"},
         {"HAddress", "14 Larch Lane, Apt; 2"},
         {"HCity", "Millbrook"},
         {"HState", "NY"},
         {"HZIP", "12545"},
         {"HCustom", "ann@example.com"},
         {"HNotes", "line one\nline two, with comma; semicolon\n\"quoted\" \\ end"},
         {"BPhone", "(030) 1234"},
         {"BAddress", "1 Clinic Way"},
         {"BCity", "Berlin"},
         {"BZIP", "10115"},
         {"BCustom", "ann.work@example.com"},
         {"BNotes", "work: ^caret^ and :colon:"}},
        {{"FName", "Зоя"},
         {"MName", "مريم"},
         {"LName", "山田"},
         {"BDay", "next spring"},
         {"Ann", "2027-01-09"},
         {"Custom", "🎂🎂"},
         {"HCity", "Αθήνα"},
         {"HState", "Ελλάδα"},
         {"HNotes", "emoji 😀👩‍👩‍👧 and Ünïcödé\nनमस्ते"},
         {"BCustom", "ünï@例え.jp"}},
        // At the limits: 25 units (the last two an emoji), and 35.
        {{"FName", repeated("a", 23) + "😀"},
         {"MName", repeated("é", 25)},
         {"LName", repeated("Z", 25)},
         {"BDay", "--03-03"},
         {"Custom", repeated("x", 25)},
         {"HAreacode", repeated("1", 35)},
         {"HPhone", repeated("2", 35)},
         {"HAddress", repeated("Straße ", 5)},
         {"HCity", repeated("c", 35)},
         {"HState", repeated("s", 35)},
         {"HZIP", repeated("9", 35)},
         {"HCustom", repeated("h", 35)},
         {"BAreacode", repeated("3", 35)},
         {"BPhone", repeated("4", 35)},
         {"BAddress", repeated("b", 35)},
         {"BCity", repeated("ç", 35)},
         {"BState", repeated("t", 35)},
         {"BZIP", repeated("0", 35)},
         {"BCustom", repeated("w", 33) + "😀"}},
        {{"HNotes", "only the notes"}},
        // Blanks at the ends, a number without an area code that looks like one, an area code alone.
        {{"FName", " lead"},
         {"LName", "trail "},
         {"HPhone", "(555) 1234"},
         {"BAreacode", "555"},
         {"Ann", "sometime"}},
        // Area codes typed with their parentheses.
        {{"FName", "Bea"}, {"HAreacode", "(212)"}, {"HPhone", "555-0100"}, {"BAreacode", "(030)"}},
    };
}

// Dates and times come in several spellings because the comparison is on text: "January 14, 2027"
// must not come back as "01/14/2027". Some records pair a real date with a time that cannot be
// read, such as "whenever", and one has neither date nor time, so an event must survive without a
// usable start. "11:00 PM - 1:00 AM" ends on the day after it begins. Blanks and a tab at the ends
// of texts must stay too.
std::vector<Record> plannerRecords() {
    return {
        {{"Date", "01/09/2027"},
         {"Time", "9:30 AM"},
         {"Event", "Dentist, \"check-up\""},
         {"Location", "Oak St; Room 2"},
         {"WithWho", "Robert Chen"},
         {"Custom", "1 day before, by phone"},
         {"Notes", "Cleaning\nand X-rays \\ done"}},
        {{"Date", "January 14, 2027"},
         {"Time", "7:00 PM - 9:00 PM"},
         {"Event", "Book club"},
         {"WithWho", "Elena, Sam; and \"Bo\""}},
        {{"Date", "02/08/2027"},
         {"Time", "All day"},
         {"Event", "Priya's birthday"},
         {"WithWho", "priya@example.com"}},
        {{"Date", "sometime in spring"},
         {"Time", "after lunch"},
         {"Event", "Plant the roses"},
         {"Notes", "plan it"}},
        {{"Date", "2027-03-01"}, {"Time", "whenever"}, {"Event", "Call Ingrid"}},
        {{"Date", "03/03/2027"}, {"Event", "Margaret's birthday"}, {"Notes", "Call in the evening."}},
        {{"Event", "  No date at all"}, {"Location", repeated("L", 35)}, {"WithWho", " Ann and Bob "}},
        {{"Date", "04/04/2027"},
         {"Event", " Picnic "},
         {"Location", "\tPark"},
         {"Notes", "  bring: rugs, tea;\n cups "}},
        {{"Date", "12/31/2027"},
         {"Time", "11:00 PM - 1:00 AM"},
         {"Event", "Новый год 🎆"},
         {"Notes", repeated("日本語のメモ😀\n", 125) + repeated("z", 0)}},
        {{"Date", "Saturday, March 20, 2027"},
         {"Time", "5:30 pm"},
         {"Event", repeated("e", 35)},
         {"Notes", repeated("n", 1500)}},
        // A real day after the last year libical writes.
        {{"Date", "February 18, 4054"}, {"Time", "8:30 AM"}, {"Event", "Far ahead"}},
    };
}

// The entries cover a date with a time behind it, a date that is mere words and ends in a blank,
// no date at all, and an entry that begins with two blanks. The third record has no Entry and the
// fifth no Date, so neither field may be required for a record to be written and read back.
std::vector<Record> journalRecords() {
    return {
        {{"Date", "January 9, 2027"}, {"Custom", "happy, calm"}, {"Entry", "Dear diary,\nsnow; \"lots\"."}},
        {{"Date", "01/10/2027 9:30 PM"}, {"Entry", "Late entry \\ with a backslash"}},
        {{"Date", "the day after "}, {"Custom", "calm "}},
        {{"Date", "2027-01-12"},
         {"Entry", repeated("Длинный текст, ✍️ строка\n", 200)}},
        {{"Custom", "🙂"}, {"Entry", "no date"}},
        {{"Date", "4054-02-18 8:30 AM"}, {"Entry", "far ahead"}},
        {{"Date", "2027-01-13"},
         {"Custom", "  calm, ok; \\o/"},
         {"Entry", "  Indented entry, with: all; of it\\ "}},
    };
}

// One combination of module, format and captions. The settings go into both the exporting and the
// importing database.
struct RoundTripCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold just
    // letters, digits and underscores, as GoogleTest demands.
    std::string name;
    Table table;
    Format format;
    Record settings;
};

std::vector<Record> recordsOf(Table table) {
    switch (table) {
    case Table::Phone:
        return phoneRecords();
    case Table::Planner:
        return plannerRecords();
    // Stands for the journal. A further table would silently get journal records here, so give it
    // a case of its own.
    default:
        return journalRecords();
    }
}

// The texts a record should come back with: every module field, and empty notes as the blank Save writes.
Record expectedRecord(Table table, const Record& record) {
    Record expected;
    // Walks the module's field list and not the record's own keys, so the expected record has an
    // entry for each field. An import that puts text into a field the record left out therefore
    // fails the comparison.
    for (const formats::FieldInfo& field : formats::moduleFields(table)) {
        std::string text = textOf(record, std::string(field.name));
        // Just a wholly empty text is replaced. Notes with blanks of their own, such as "  bring:
        // rugs, tea;\n cups ", are expected unchanged.
        if (field.isNotes() && text.empty())
            text = " ";
        expected[std::string(field.name)] = text;
    }
    return expected;
}

// Holds no state: each case builds its own folder and its own two databases, so cases can run in
// any order.
class RoundTrip : public testing::TestWithParam<RoundTripCase> {};

// Writes the records to one database, exports them to a file, imports that file into a second,
// empty database and compares what arrived there.
TEST_P(RoundTrip, GivesBackEveryFieldsText) {
    const RoundTripCase& c = GetParam();
    const std::vector<Record> records = recordsOf(c.table);
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    // The ending .out names no format and importFile is not told one, so the import has to
    // recognise the format from the contents. The folder belongs to the whole test, so the file
    // outlives the first organizer.
    const std::filesystem::path exported = std::filesystem::path(files.path().toStdString()) / "entries.out";

    store::NewDatabase source;
    // The conditional below yields a reference to one of three members, so the records go to the
    // table under test and the other two stay as they were.
    source.settings = c.settings;
    (c.table == Table::Phone     ? source.phone
     : c.table == Table::Planner ? source.planner
                                 : source.journal) = records;
    {
        // openHere takes no path, so it relies on the organizer set up just before it. The block
        // closes the first connection and organizer before the second pair is made; without it the
        // two would overlap.
        TempOrganizer from(source);
        auto connection = exchange_test::openHere();
        const formats::ExportSummary written =
            exchange::exportModule(*connection, c.table, c.format, exported);
        // Stops the test here, since without a file the import below would fail for a reason that
        // has nothing to do with it.
        ASSERT_TRUE(written.succeeded()) << written.problem;
        EXPECT_EQ(written.written, records.size());
    }

    store::NewDatabase empty;
    empty.settings = c.settings;
    TempOrganizer to(empty);
    auto connection = exchange_test::openHere();
    const formats::ImportSummary read = exchange::importFile(*connection, exported);
    ASSERT_TRUE(read.succeeded()) << read.problem;
    // Equal texts alone are not enough: the import must also report that it had no need of a
    // fallback. The texts of exactly 25 and 35 units must fit without being shortened, and the
    // headings written by the export must all be known to the import.
    EXPECT_EQ(read.addedTo(c.table), records.size()) << formats::summaryText(read);
    EXPECT_TRUE(read.shortened.empty()) << formats::summaryText(read);
    EXPECT_TRUE(read.keptInNotes.empty()) << formats::summaryText(read);
    EXPECT_TRUE(read.unknownColumns.empty()) << formats::summaryText(read);

    const std::vector<Record> back = addedRecords(to.databasePath(), c.table);
    // The loop below indexes back with the positions of records, so a difference in size has to
    // end the test first. It also means that the order of the records must survive the trip.
    ASSERT_EQ(back.size(), records.size());
    for (std::size_t r = 0; r < records.size(); ++r)
        EXPECT_EQ(back[r], expectedRecord(c.table, records[r])) << "record " << r + 1;
}

// The records above hold text in every field of their module, so the round trip covers each one.
TEST(RoundTripRecords, HoldTextInEveryFieldOfTheirModule) {
    for (Table table : store::kModuleTables)
        for (const formats::FieldInfo& field : formats::moduleFields(table)) {
            const std::vector<Record> records = recordsOf(table);
            // One record with text is enough. BState, for example, is filled just in the phone
            // record at the limits, and BNotes just in the first, so dropping either record makes
            // this test fail.
            EXPECT_TRUE(std::any_of(
                records.begin(), records.end(),
                [&](const Record& record) { return !textOf(record, std::string(field.name)).empty(); }))
                << store::tableName(table) << "." << field.name;
        }
}

// Four sets of captions times six pairs of module and format give 24 cases.
std::vector<RoundTripCase> cases() {
    const Record usual = store::defaultSettings(); // Nickname, E-mail, Reminder, Mood
    const Record common = settingsWithCaptions("Job title", "Mobile phone", "Category", "Title");
    const Record more = settingsWithCaptions("Company", "Fax", "Web page", "Tags");
    // These captions hold quotes, a semicolon, a caret and a colon, which are syntax in the files,
    // and the last one is empty.
    const Record own = settingsWithCaptions("Lieblingsfarbe 🎨", "Spouse; \"partner\"", "Mood, ^ and :", "");
    std::vector<RoundTripCase> all;
    // std::pair deduces const char* for each name, whatever its length, so the four elements share
    // one type and can form the list. That is also why the names below begin with std::string: two
    // plain character pointers cannot be added.
    for (const auto& [captions, settings] : {std::pair{"UsualCaptions", usual},
                                             {"CommonCaptions", common},
                                             {"MoreCaptions", more},
                                             {"OwnCaptions", own}}) {
        all.push_back({std::string("PhoneVCard") + captions, Table::Phone, Format::VCard, settings});
        all.push_back({std::string("PhoneCsv") + captions, Table::Phone, Format::Csv, settings});
        all.push_back({std::string("CalendarICal") + captions, Table::Planner, Format::ICalendar, settings});
        all.push_back({std::string("CalendarCsv") + captions, Table::Planner, Format::Csv, settings});
        all.push_back({std::string("JournalICal") + captions, Table::Journal, Format::ICalendar, settings});
        all.push_back({std::string("JournalCsv") + captions, Table::Journal, Format::Csv, settings});
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Modules, RoundTrip, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

} // namespace
