// Server items read and written one at a time: writing a record back over the item it came from changes
// only the properties of the fields that changed, and reading the result gives the record again.
#include "formats/SyncItem.h"

#include "PeerParsers.h"
#include "formats/Entries.h"
#include "support/FileBytes.h"

#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <set>

namespace {

using formats::Captions;
using formats::ItemKind;
using formats::readItem;
using formats::writeItem;
using store::Field;
using store::Table;

// Times with a zone are read as this computer's local time; the expectations are for UTC.
class UtcTime : public testing::Environment {
public:
    // GoogleTest runs this after main has started and before the first test. Test parameters are
    // built earlier, so a text that depends on the zone must be made inside a test body. The 1
    // lets setenv replace a zone that is already set, and tzset makes the C library take it up.
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
    }
};
// The variable exists so that the call happens during static initialization, ahead of
// RUN_ALL_TESTS. GoogleTest owns the environment and deletes it, so nothing here may.
const testing::Environment* const utc = testing::AddGlobalTestEnvironment(new UtcTime);

// Personal custom field as e-mail, the address ones as mobile numbers, the calendar's under a caption of
// its own, the diary's too.
const Captions kCaptions{"E-mail", "Mobile", "Room", "Mood"};

// Ends each line with CRLF, as vCard and iCalendar ask, and an empty entry gives a blank line. The
// views may point at temporaries such as "NOTE:" + kLongNote, because those live until the whole
// call expression ends and the text is copied before that.
std::string lines(std::initializer_list<std::string_view> content) {
    std::string text;
    for (std::string_view line : content)
        text += std::string(line) + "\r\n";
    return text;
}

std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// The piece is 26 characters long, so 80 of them make 2080 and the ending adds 8. The distinct
// ending shows whether the tail of the text survived.
const std::string kLongNote = repeated("A long note that goes on. ", 80) + "The end."; // 2088 characters
const std::string kLongName = repeated("Bartholomew", 4); // 44, the field takes 25

// Wraps the parts in one VCALENDAR. An empty list gives a calendar without components, which the
// EmptyCalendar case below uses.
std::string calendar(std::initializer_list<std::string_view> parts, std::string_view productId) {
    return lines({"BEGIN:VCALENDAR", "VERSION:2.0", productId}) + lines(parts) + lines({"END:VCALENDAR"});
}

// --- fixtures: items as servers hand them out ---

std::string phone21() {
    // Holds several things the organizer has no field for: the prefix, the country, a second home
    // number and an unknown property. The note hides its line break in quoted-printable, and the
    // photo is folded over a second line and closed by a blank one, as version 2.1 does with
    // BASE64. An unchanged write has to return all of this byte for byte.
    return lines({"BEGIN:VCARD", "VERSION:2.1", "N:Holloway;Margaret;Ann;Dr.;",
                  "FN:Dr. Margaret Ann Holloway", "TEL;HOME;VOICE:(555) 201-4471", "TEL;WORK:030 1234",
                  "TEL;CELL:0171 555", "TEL;HOME:555 9999", "ADR;HOME:;;14 Larch Lane;Millbrook;NY;12545;USA",
                  "NOTE;ENCODING=QUOTED-PRINTABLE:First line=0D=0ASecond line",
                  "PHOTO;ENCODING=BASE64;TYPE=JPEG:", " /9j/4AAQSkZJRgABAQEASABIAAA=", "",
                  "X-CUSTOM-THING:keep me", "UID:holloway-21", "END:VCARD"});
}

std::string apple30() {
    // The item1 and item2 prefixes tie properties together: the date in item2.X-ABDATE is an
    // anniversary only because of the label in the same group. The preferred address comes second
    // among the e-mails, so taking the first would be wrong. The year 1604 in the birthday stands
    // for no year, which is why it reads as March 3.
    return lines({"BEGIN:VCARD",
                  "VERSION:3.0",
                  "PRODID:-//Apple Inc.//iPhone OS 17.0//EN",
                  "N:Chen;Robert;;;",
                  "FN:Robert Chen",
                  "ORG:Chen Dental;",
                  "TITLE:Dentist",
                  "ROLE:Owner",
                  "EMAIL;type=INTERNET;type=WORK:robert.work@example.com",
                  "EMAIL;type=INTERNET;type=HOME;type=pref:robert@example.com",
                  "TEL;type=WORK;type=VOICE;type=pref:(555) 310-2000",
                  "TEL;type=CELL;type=VOICE:555-0101",
                  "TEL;type=HOME:555-0199",
                  "TEL;type=HOME:555-0777",
                  "item1.ADR;type=WORK:;;1 Clinic Way;Berlin;;10115;Germany",
                  "item1.X-ABADR:de",
                  "BDAY;X-APPLE-OMIT-YEAR=1604:1604-03-03",
                  "item2.X-ABDATE:2019-06-01",
                  "item2.X-ABLABEL:_$!<Anniversary>!$_",
                  "CATEGORIES:Friends,Work",
                  "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRg==",
                  "X-SOCIALPROFILE;type=twitter:x-apple:robertchen",
                  "NOTE:Met at the conference.\\nLikes tea.",
                  "UID:chen-30@example.com",
                  "END:VCARD"});
}

std::string card40() {
    // The name and the note are longer than the organizer's own limits. The birthday carries its
    // wording in a parameter beside the value --0303. The two NOTE lines differ by TYPE=work,
    // which sends the second one to the business notes.
    return lines(
        {"BEGIN:VCARD", "VERSION:4.0", "UID:urn:uuid:4fbe8971-0bc3-424c-9c26-36c3e1eff6b1",
         "FN:" + kLongName + " Lee", "N:Lee;" + kLongName + ";;;", "BDAY;X-KESTROVA-TEXT=March 3:--0303",
         "TEL;TYPE=home;X-KESTROVA-AREACODE=555:(555) 201-4471", "TEL;TYPE=work:030 1234",
         "TEL;TYPE=cell:0171 555", "TEL;TYPE=fax:0171 999",
         "ADR;TYPE=home:;;14 Larch Lane;Millbrook;NY;12545;", "EMAIL:ann@example.com", "NOTE:" + kLongNote,
         "NOTE;TYPE=work:Business hours only", "PHOTO:data:image/jpeg;base64,/9j/4AAQ", "CATEGORIES:friends",
         "X-EVOLUTION-SPOUSE:Bob", "END:VCARD"});
}

const std::string_view kForeignProduct = "PRODID:-//Example Corp.//CalDAV Client//EN";

std::string zonedWeekly() {
    // The time zone has DTSTART and RRULE lines of its own and the alarm has a DESCRIPTION, so a
    // reader that searched the whole text by property name would pick up the wrong ones. The event
    // starts at 09:30 in Berlin, which in January is 08:30 UTC. Ann Lee is both attendee and
    // organizer, yet the reading below names her once.
    return calendar({"BEGIN:VTIMEZONE",
                     "TZID:Europe/Berlin",
                     "BEGIN:STANDARD",
                     "DTSTART:19701025T030000",
                     "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU",
                     "TZOFFSETFROM:+0200",
                     "TZOFFSETTO:+0100",
                     "END:STANDARD",
                     "BEGIN:DAYLIGHT",
                     "DTSTART:19700329T020000",
                     "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU",
                     "TZOFFSETFROM:+0100",
                     "TZOFFSETTO:+0200",
                     "END:DAYLIGHT",
                     "END:VTIMEZONE",
                     "BEGIN:VEVENT",
                     "UID:weekly-standup@example.com",
                     "DTSTAMP:20270101T120000Z",
                     "DTSTART;TZID=Europe/Berlin:20270111T093000",
                     "DTEND;TZID=Europe/Berlin:20270111T100000",
                     "RRULE:FREQ=WEEKLY;BYDAY=MO",
                     "EXDATE;TZID=Europe/Berlin:20270118T093000",
                     "SUMMARY:Team standup",
                     "LOCATION:Room 4",
                     "DESCRIPTION:" + kLongNote,
                     "ATTENDEE;CN=Robert Chen;PARTSTAT=ACCEPTED:mailto:robert@example.com",
                     "ATTENDEE;CN=Ann Lee:mailto:ann@example.com",
                     "ORGANIZER;CN=Ann Lee:mailto:ann@example.com",
                     "CATEGORIES:Work",
                     "X-MOZ-GENERATION:3",
                     "BEGIN:VALARM",
                     "ACTION:DISPLAY",
                     "DESCRIPTION:Reminder",
                     "TRIGGER:-PT10M",
                     "END:VALARM",
                     "END:VEVENT"},
                    kForeignProduct);
}

std::string allDay() {
    // DTEND is exclusive for dates, so an end on July 5 makes this an event of one day, July 4.
    return calendar({"BEGIN:VEVENT", "UID:holiday-2027@example.com", "DTSTAMP:20270101T120000Z",
                     "DTSTART;VALUE=DATE:20270704", "DTEND;VALUE=DATE:20270705", "SUMMARY:Independence Day",
                     "TRANSP:TRANSPARENT", "END:VEVENT"},
                    kForeignProduct);
}

// As some servers store it: LF alone ends each line.
std::string allDayLineFeeds() {
    // Dropping every CR from the text of allDay keeps the two fixtures alike except for their line
    // ends.
    std::string text;
    for (char c : allDay())
        if (c != '\r')
            text += c;
    return text;
}

// An overridden instance first, the repeating event after it, and a to-do beside them.
std::string withInstance() {
    // Both events share one UID, and RECURRENCE-ID alone marks the first as the changed instance.
    // A reader that took the first VEVENT would get March 3 at 9:00 instead of the series that
    // starts on March 1 at 8:00. The to-do has to survive edits of the event.
    return calendar({"BEGIN:VEVENT",
                     "UID:run@example.com",
                     "DTSTAMP:20270101T120000Z",
                     "RECURRENCE-ID:20270303T080000",
                     "DTSTART:20270303T090000",
                     "DTEND:20270303T100000",
                     "SUMMARY:Morning run (late)",
                     "END:VEVENT",
                     "BEGIN:VEVENT",
                     "UID:run@example.com",
                     "DTSTAMP:20270101T120000Z",
                     "DTSTART:20270301T080000",
                     "DTEND:20270301T090000",
                     "RRULE:FREQ=DAILY;COUNT=5",
                     "SUMMARY:Morning run",
                     "END:VEVENT",
                     "BEGIN:VTODO",
                     "UID:shoes@example.com",
                     "DTSTAMP:20270101T120000Z",
                     "SUMMARY:Buy shoes",
                     "END:VTODO"},
                    kForeignProduct);
}

std::string journal() {
    // The backslashes are doubled for C++, so the item itself holds the escapes \n and \, which
    // must read as a line break and a plain comma. The caption Mood is the one kCaptions gives the
    // diary's custom field.
    return calendar({"BEGIN:VJOURNAL", "UID:snow-day@example.com", "DTSTAMP:20270109T200000Z",
                     "DTSTART;VALUE=DATE:20270109", "SUMMARY:Snow day",
                     "DESCRIPTION:It snowed all day.\\nWe stayed in\\, mostly.", "CATEGORIES:Weather",
                     "X-KESTROVA-CUSTOM;X-KESTROVA-CAPTION=Mood:calm", "END:VJOURNAL"},
                    kForeignProduct);
}

// Builds a full record with one text per field of the table, in the order of moduleFields. Fields
// left out are empty, except notes, which hold a single blank; the reader gives the same for
// missing notes, so whole records can be compared with ==. The index is not checked, so each field
// given must belong to the table.
std::vector<std::string> recordOf(Table table, std::initializer_list<std::pair<Field, std::string>> texts) {
    const auto fields = store::moduleFields(table);
    std::vector<std::string> record(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].isNotes())
            record[i] = " ";
    for (const auto& [field, text] : texts)
        record[store::fieldIndex(field)] = text;
    return record;
}

std::vector<std::string> undatedRecord() {
    return recordOf(Table::Planner, {{Field::PlannerDate, "next spring"},
                                     {Field::Event, "Plant roses"},
                                     {Field::Location, "Back garden"},
                                     {Field::PlannerNotes, "Ask about the soil."}});
}

// An appointment without a readable date, as the organizer writes it (a journal entry that says so).
std::string undated() {
    // The empty last argument means there is no server text to start from. This fixture is thus
    // made by the writer under test itself, unlike the others, which are spelled out by hand.
    return writeItem(Table::Planner, undatedRecord(), "undated-1", kCaptions, "");
}

// The text is held as a function, not a string, so that it is produced when a test runs. For the
// undated item this means writeItem is called after the time zone has been set.
struct Fixture {
    std::string name;
    ItemKind kind;
    std::string (*text)();
    // The table the item is expected to map to, checked against what readItem decides from the
    // text.
    Table table;
};

// GoogleTest finds this overload through the argument's namespace and prints the name in failure
// messages instead of the raw bytes of the struct. It has to stay in the same namespace as
// Fixture.
void PrintTo(const Fixture& c, std::ostream* out) {
    *out << c.name;
}

// The function-local static is built on first use, so it is ready even when test registration asks
// for it early. It lives to the end of the program, which keeps the references handed out by
// fixture valid.
const std::vector<Fixture>& fixtures() {
    static const std::vector<Fixture> all{
        {"Phone21", ItemKind::Card, phone21, Table::Phone},
        {"Apple30", ItemKind::Card, apple30, Table::Phone},
        {"Card40LongTexts", ItemKind::Card, card40, Table::Phone},
        {"ZonedWeeklyWithAlarmLongNotes", ItemKind::Calendar, zonedWeekly, Table::Planner},
        {"AllDay", ItemKind::Calendar, allDay, Table::Planner},
        {"AllDayLineFeeds", ItemKind::Calendar, allDayLineFeeds, Table::Planner},
        {"OverriddenInstanceAndToDo", ItemKind::Calendar, withInstance, Table::Planner},
        {"Journal", ItemKind::Calendar, journal, Table::Journal},
        {"UndatedAppointment", ItemKind::Calendar, undated, Table::Planner},
    };
    return all;
}

const Fixture& fixture(const std::string& name) {
    for (const Fixture& candidate : fixtures())
        if (candidate.name == name)
            return candidate;
    // A misspelled fixture name in a case table ends here, and GoogleTest reports the exception as
    // a failure of that one test.
    throw std::invalid_argument(name);
}

// Reads an item that must belong to the organizer. The checks are EXPECT because the ASSERT macros
// need a function that returns void, so the caller goes on even after a failure here.
formats::ItemRead readOk(ItemKind kind, const std::string& text) {
    formats::ItemRead read = readItem(kind, text, kCaptions);
    EXPECT_EQ(read.problem, "");
    EXPECT_TRUE(read.table.has_value()) << text;
    return read;
}

// The unfolded content lines of a text, for comparing two texts line by line.
std::vector<std::string> unfoldedLines(const std::string& text) {
    // Undoes the folding: a line that begins with a blank or tab loses that one character and is
    // joined to the line before. Blank lines are dropped, and CRLF and LF count alike. Two texts
    // that differ only in where they fold or how their lines end therefore give the same list. A
    // last line without a line end is still taken.
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && (line.front() == ' ' || line.front() == '\t') && !result.empty())
            result.back() += line.substr(1);
        else if (!line.empty())
            result.push_back(line);
        start = end + 1;
    }
    return result;
}

// Cuts at the first ; or : and then drops a group prefix, so "item2.X-ABDATE:2019-06-01" gives
// X-ABDATE. BEGIN and END lines count as properties here, which is how a change of component type
// shows up in the results.
std::string propertyName(const std::string& line) {
    std::string name = line.substr(0, line.find_first_of(";:"));
    if (const auto dot = name.find('.'); dot != std::string::npos)
        name = name.substr(dot + 1);
    return name;
}

// The names of the properties whose lines one text has and the other has not.
std::set<std::string> changedNames(const std::string& before, const std::string& after) {
    // Multisets, because a line may occur more than once: the DTSTAMP in withInstance stands there
    // three times, and losing one of them has to show. The order of lines is not compared, so a
    // property that merely moved counts as unchanged.
    std::multiset<std::string> a, b;
    for (const std::string& line : unfoldedLines(before))
        a.insert(line);
    for (const std::string& line : unfoldedLines(after))
        b.insert(line);
    // A changed line appears as gone from one text and new in the other. Both passes add the same
    // name, and the set keeps it once.
    std::set<std::string> names;
    for (const std::string& line : a)
        if (a.count(line) > b.count(line))
            names.insert(propertyName(line));
    for (const std::string& line : b)
        if (b.count(line) > a.count(line))
            names.insert(propertyName(line));
    return names;
}

// --- reading: what a fixture maps to ---

struct ReadCase {
    std::string name;
    // The name of an entry in fixtures(); several cases may read the same one.
    std::string fixture;
    // Only the fields listed are checked, so a case names those that show its point.
    std::vector<std::pair<Field, std::string>> fields;
    std::string uid;
};

void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

// Each case reads one fixture and compares chosen fields. Nothing is written here, so a failure
// points at the reading alone.
class SyncRead : public testing::TestWithParam<ReadCase> {};

TEST_P(SyncRead, MapsTheFieldsKeepsTextsWholeAndFoldsNothingIntoTheNotes) {
    const ReadCase& c = GetParam();
    const Fixture& f = fixture(c.fixture);
    const formats::ItemRead read = readOk(f.kind, f.text());
    // This one is an ASSERT because the record is indexed below, and for an item that maps to no
    // table it is empty.
    ASSERT_EQ(read.table, f.table);
    EXPECT_EQ(read.uid, c.uid);
    for (const auto& [field, text] : c.fields)
        EXPECT_EQ(read.record[store::fieldIndex(field)], text) << store::fieldInfo(field).name;
}

// The blank BNotes in the two card cases prove that role, prefix, country and spare numbers were
// not gathered there. The long texts are compared at full length. The name of each case becomes
// part of the test's name, so it has to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Items, SyncRead,
    testing::ValuesIn(std::vector<ReadCase>{
        {"Phone21",
         "Phone21",
         {{Field::FName, "Margaret"},
          {Field::HPhone, "(555) 201-4471"},
          {Field::BPhone, "030 1234"},
          {Field::HCustom, "0171 555"},
          {Field::HZIP, "12545"},
          // No "Name prefix", "Country" or a third "Phone" line: they stay on the card.
          {Field::HNotes, "First line\nSecond line"},
          {Field::BNotes, " "}},
         "holloway-21"},
        {"Apple30",
         "Apple30",
         {{Field::PhoneCustom, "robert@example.com"},
          {Field::BDay, "March 3"},
          {Field::Ann, "June 1, 2019"},
          {Field::BCity, "Berlin"},
          {Field::HCustom, "555-0101"},
          {Field::HNotes, "Met at the conference.\nLikes tea."},
          {Field::BNotes, " "}}, // ROLE stays a property of the card
         "chen-30@example.com"},
        {"Card40LongTexts",
         "Card40LongTexts",
         {{Field::FName, kLongName}, {Field::HNotes, kLongNote}, {Field::BDay, "March 3"}},
         "urn:uuid:4fbe8971-0bc3-424c-9c26-36c3e1eff6b1"},
        {"Event",
         "ZonedWeeklyWithAlarmLongNotes",
         {{Field::Event, "Team standup"},
          {Field::Location, "Room 4"},
          {Field::WithWho, "Robert Chen, Ann Lee"},
          {Field::PlannerNotes, kLongNote}}, // over the notes' 1500, whole; no "Repeats" line
         "weekly-standup@example.com"},
        {"AllDay",
         "AllDay",
         {{Field::PlannerDate, "July 4, 2027"}, {Field::Time, "All day"}},
         "holiday-2027@example.com"},
        {"RepeatingEventNotItsInstance",
         "OverriddenInstanceAndToDo",
         {{Field::PlannerDate, "March 1, 2027"},
          {Field::Time, "8:00 AM - 9:00 AM"},
          {Field::Event, "Morning run"}},
         "run@example.com"},
        {"Journal",
         "Journal",
         {{Field::JournalDate, "January 9, 2027"},
          {Field::JournalCustom, "calm"},
          {Field::Entry, "It snowed all day.\nWe stayed in, mostly."}},
         "snow-day@example.com"},
        {"UndatedAppointment",
         "UndatedAppointment",
         {{Field::PlannerDate, "next spring"},
          {Field::Location, "Back garden"},
          {Field::PlannerNotes, "Ask about the soil."}},
         "undated-1"},
    }),
    [](const auto& info) { return info.param.name; });

// A file import of the same card folds what has no field into the notes and cuts to the limits; the sync
// reading of it does neither, through the same mapping.
TEST(SyncReadAgainstImport, TheImportFoldsAndCutsWhatSyncKeeps) {
    // Both cards go in as one text, since an import file may hold many, and they come back as
    // records 0 and 1 of the first batch in that order.
    formats::ImportSummary summary;
    const formats::EntriesRead imported = formats::readEntries(card40() + apple30(), kCaptions, summary);
    ASSERT_EQ(imported.problem, "");
    const auto& records = imported.batches.front().records;
    // Stops the test before the two records are indexed below if a card was lost.
    ASSERT_EQ(records.size(), 2u);
    // The import cuts the 44 characters of the name to fit its field, so a shorter text is
    // expected here, while the sync reading further down must return all 44.
    EXPECT_LT(records[0][store::fieldIndex(Field::FName)].size(), kLongName.size());
    EXPECT_NE(records[1][store::fieldIndex(Field::BNotes)].find("Role: Owner"), std::string::npos);
    EXPECT_EQ(readOk(ItemKind::Card, card40()).record[store::fieldIndex(Field::FName)], kLongName);
    EXPECT_EQ(readOk(ItemKind::Card, apple30()).record[store::fieldIndex(Field::BNotes)], " ");
}

// --- writing back what was read ---

class SyncCycle : public testing::TestWithParam<Fixture> {};

// Each round writes the first record over the latest text and demands the same bytes, including
// folds, blank lines and line ends. Comparing with the first reading, not the previous one, keeps
// small drifts from adding up unseen.
TEST_P(SyncCycle, WritingTheSameRecordBackGivesTheSameItemEveryTime) {
    const Fixture& f = GetParam();
    std::string text = f.text();
    const formats::ItemRead first = readOk(f.kind, text);
    for (int cycle = 0; cycle < 3; ++cycle) {
        const std::string written = writeItem(*first.table, first.record, first.uid, kCaptions, text);
        EXPECT_EQ(written, text) << "cycle " << cycle;
        const formats::ItemRead again = readOk(f.kind, written);
        EXPECT_EQ(again.record, first.record);
        EXPECT_EQ(again.uid, first.uid);
        // The next round starts from what was just written, as it would after the server had
        // stored it.
        text = written;
    }
}

// Takes the whole fixture list, so a new fixture is covered here without further work.
INSTANTIATE_TEST_SUITE_P(Items, SyncCycle, testing::ValuesIn(fixtures()),
                         [](const auto& info) { return info.param.name; });

// --- an edit of one field ---

struct EditCase {
    std::string name;
    // The fixture that plays the server's copy of the item.
    std::string fixture;
    Field field;
    // The new content of the field, in the organizer's own wording, such as "April 4" for a date.
    std::string text;
    std::set<std::string> changed;   // the names of the properties whose lines change
    std::vector<std::string> kept;   // lines the written item holds (the server's, kept as they were)
    std::vector<std::string> absent; // lines that must be gone
};

void PrintTo(const EditCase& c, std::ostream* out) {
    *out << c.name;
}

// Each case changes a single field and lists by hand what the server's text may lose or gain.
class SyncEdit : public testing::TestWithParam<EditCase> {};

// Checks one edit from four sides: which properties differ, which lines remain or vanish, whether
// other parsers accept the result, and whether reading it gives the edited record back.
TEST_P(SyncEdit, ChangesOnlyThatFieldsPropertiesAndReadsBackAsEdited) {
    const EditCase& c = GetParam();
    const Fixture& f = fixture(c.fixture);
    const std::string server = f.text();
    const formats::ItemRead read = readOk(f.kind, server);
    std::vector<std::string> edited = read.record;
    // All other fields stay as they were read, so every further difference in the output comes
    // from the writer.
    edited[store::fieldIndex(c.field)] = c.text;

    const std::string written = writeItem(*read.table, edited, read.uid, kCaptions, server);
    // The sets must be equal, so a property touched without need fails just as one left unchanged
    // by mistake.
    EXPECT_EQ(changedNames(server, written), c.changed) << written;
    // The lists of kept and absent lines are written unfolded, so the output has to be unfolded
    // before they are looked up. A long NOTE could not be found as one line otherwise.
    const std::vector<std::string> writtenLines = unfoldedLines(written);
    for (const std::string& line : c.kept)
        EXPECT_NE(std::find(writtenLines.begin(), writtenLines.end(), line), writtenLines.end()) << line;
    for (const std::string& line : c.absent)
        EXPECT_EQ(std::find(writtenLines.begin(), writtenLines.end(), line), writtenLines.end()) << line;

    // Applies to the fixture with bare line feeds: one CR in the result would mean that new lines
    // were written in another style than the server's.
    if (server.find('\r') == std::string::npos)
        EXPECT_EQ(written.find('\r'), std::string::npos) << "line ends as the server's";
    // The folder and the file in it are deleted when this object goes out of scope, so the parsers
    // have to run within the test body.
    QTemporaryDir folder;
    const std::filesystem::path file = std::filesystem::path(folder.path().toStdString()) / "item";
    testing_support::writeFileBytes(file, written);
    // Cards are checked by one outside parser and calendars by two. An empty problem text means
    // that the parser accepted the file.
    for (const std::string& parser : f.kind == ItemKind::Card
                                         ? std::vector<std::string>{"vobject-vcard"}
                                         : std::vector<std::string>{"icalendar", "libical"})
        EXPECT_EQ((parser == "libical" ? exchange_test::readWithLibical(file)
                                       : exchange_test::readWithPython(parser, file))
                      .problem,
                  "")
            << parser;

    const formats::ItemRead back = readOk(f.kind, written);
    EXPECT_EQ(back.table, read.table);
    // The complete record is compared, so an edit that spilled into a neighbouring field is found
    // even when the list of changed properties looks right.
    EXPECT_EQ(back.record, edited);
    EXPECT_EQ(back.uid, read.uid);
    // Written again as it now is, the item stays the same.
    EXPECT_EQ(writeItem(*read.table, edited, read.uid, kCaptions, written), written);
}

// Some expectations follow from how a field is stored. In Card21HomePhone the first home number is
// replaced while TEL;HOME:555 9999, which has no field, stays. A new surname changes FN as well as
// N, because FN repeats the name. When an appointment gains or loses its date it turns from a
// journal entry into an event or back, so BEGIN and END are among the changed names. An edited
// grouped property keeps its item prefix, since the label or country beside it would otherwise
// refer to nothing.
INSTANTIATE_TEST_SUITE_P(
    Items, SyncEdit,
    testing::ValuesIn(std::vector<EditCase>{
        {"Card21HomePhone",
         "Phone21",
         Field::HPhone,
         "201-4000",
         {"TEL"},
         {"TEL;WORK:030 1234", "TEL;CELL:0171 555", "TEL;HOME:555 9999", "X-CUSTOM-THING:keep me",
          "VERSION:2.1",
          "PHOTO;ENCODING=BASE64;TYPE=JPEG:/9j/4AAQSkZJRgABAQEASABIAAA=", "N:Holloway;Margaret;Ann;Dr.;"},
         {"TEL;HOME;VOICE:(555) 201-4471"}},
        {"Card21NameKeepsPrefix",
         "Phone21",
         Field::LName,
         "Hall",
         {"N", "FN"},
         {"TEL;HOME;VOICE:(555) 201-4471", "N:Hall;Margaret;Ann;Dr.;"},
         {}},
        {"Card21CityKeepsCountry",
         "Phone21",
         Field::HCity,
         "Rhinebeck",
         {"ADR"},
         {"ADR;TYPE=home:;;14 Larch Lane;Rhinebeck;NY;12545;USA"},
         {}},
        {"Card21TextBeyondAsciiNamesItsCharacterSet",
         "Phone21",
         Field::HCity,
         "Zürich",
         {"ADR"},
         {"ADR;CHARSET=UTF-8;TYPE=home:;;14 Larch Lane;Zürich;NY;12545;USA"},
         {}},
        {"Card30AnniversaryUnderItsLabel",
         "Apple30",
         Field::Ann,
         "June 2, 2019",
         {"X-ABDATE"},
         {"item2.X-ABDATE:20190602", "item2.X-ABLABEL:_$!<Anniversary>!$_",
          "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRg==", "CATEGORIES:Friends,Work", "ROLE:Owner",
          "TEL;type=HOME:555-0777", "X-SOCIALPROFILE;type=twitter:x-apple:robertchen", "VERSION:3.0",
          "UID:chen-30@example.com"},
         {}},
        {"Card30PreferredEmailStaysPreferred",
         "Apple30",
         Field::PhoneCustom,
         "bob@example.com",
         {"EMAIL"},
         {"EMAIL;type=INTERNET;type=WORK:robert.work@example.com", "EMAIL;TYPE=pref:bob@example.com"},
         {}},
        {"Card30WorkCityInItsGroup",
         "Apple30",
         Field::BCity,
         "Potsdam",
         {"ADR"},
         {"item1.ADR;TYPE=work:;;1 Clinic Way;Potsdam;;10115;Germany", "item1.X-ABADR:de"},
         {}},
        {"Card21NewAnniversaryIn30Terms",
         "Phone21",
         Field::Ann,
         "June 2, 2019",
         {"X-ANNIVERSARY"},
         {"X-ANNIVERSARY:20190602"},
         {}},
        {"Card30BirthdayWithoutYear",
         "Apple30",
         Field::BDay,
         "April 4",
         {"BDAY"},
         {"BDAY;X-APPLE-OMIT-YEAR=1604:16040404"},
         {}},
        {"Card40Mobile",
         "Card40LongTexts",
         Field::HCustom,
         "0171 556",
         {"TEL"},
         {"TEL;TYPE=fax:0171 999", "PHOTO:data:image/jpeg;base64,/9j/4AAQ", "CATEGORIES:friends",
          "X-EVOLUTION-SPOUSE:Bob", "NOTE:" + kLongNote},
         {"TEL;TYPE=cell:0171 555"}},
        {"Card40ClearedBusinessNotes",
         "Card40LongTexts",
         Field::BNotes,
         " ",
         {"NOTE"},
         {},
         {"NOTE;TYPE=work:Business hours only"}},
        {"EventTitle",
         "ZonedWeeklyWithAlarmLongNotes",
         Field::Event,
         "Team stand-up, short",
         {"SUMMARY"},
         {"RRULE:FREQ=WEEKLY;BYDAY=MO", "EXDATE;TZID=Europe/Berlin:20270118T093000", "BEGIN:VALARM",
          "TRIGGER:-PT10M", "DTSTART;TZID=Europe/Berlin:20270111T093000",
          "ATTENDEE;CN=Ann Lee:mailto:ann@example.com", "ORGANIZER;CN=Ann Lee:mailto:ann@example.com",
          "CATEGORIES:Work", "X-MOZ-GENERATION:3", "TZID:Europe/Berlin"},
         {"SUMMARY:Team standup"}},
        {"EventPlace",
         "ZonedWeeklyWithAlarmLongNotes",
         Field::Location,
         "Room 5",
         {"LOCATION"},
         {"RRULE:FREQ=WEEKLY;BYDAY=MO"},
         {}},
        {"EventTime",
         "ZonedWeeklyWithAlarmLongNotes",
         Field::Time,
         "10:00 AM - 11:00 AM",
         {"DTSTART", "DTEND", "X-KESTROVA-DATE", "X-KESTROVA-TIME"},
         // Still in the zone its repeat rule and exceptions are written in: 10:00 UTC is 11:00 in Berlin.
         {"DTSTART;TZID=Europe/Berlin:20270111T110000", "DTEND;TZID=Europe/Berlin:20270111T120000",
          "RRULE:FREQ=WEEKLY;BYDAY=MO", "EXDATE;TZID=Europe/Berlin:20270118T093000", "BEGIN:VALARM",
          "SUMMARY:Team standup"},
         {}},
        {"LineFeedsOnlyTitle",
         "AllDayLineFeeds",
         Field::Event,
         "Fourth of July",
         {"SUMMARY"},
         {"TRANSP:TRANSPARENT"},
         {}},
        {"AllDayTitle",
         "AllDay",
         Field::Event,
         "Fourth of July",
         {"SUMMARY"},
         {"DTSTART;VALUE=DATE:20270704", "TRANSP:TRANSPARENT"},
         {}},
        {"RepeatingEventTitleKeepsInstanceAndToDo",
         "OverriddenInstanceAndToDo",
         Field::Event,
         "Morning jog",
         {"SUMMARY"},
         {"RECURRENCE-ID:20270303T080000", "SUMMARY:Morning run (late)", "BEGIN:VTODO", "SUMMARY:Buy shoes",
          "RRULE:FREQ=DAILY;COUNT=5"},
         {"SUMMARY:Morning run"}},
        {"JournalEntry",
         "Journal",
         Field::Entry,
         "It snowed all day.",
         {"DESCRIPTION"},
         {"SUMMARY:Snow day", "CATEGORIES:Weather", "X-KESTROVA-CUSTOM;X-KESTROVA-CAPTION=Mood:calm"},
         {}},
        {"JournalMood",
         "Journal",
         Field::JournalCustom,
         "cold",
         {"X-KESTROVA-CUSTOM"},
         {"SUMMARY:Snow day"},
         {}},
        {"UndatedGetsADate",
         "UndatedAppointment",
         Field::PlannerDate,
         "April 10, 2027",
         {"BEGIN", "END", "DTSTART", "DTEND", "X-KESTROVA-DATE", "X-KESTROVA-MODULE", "LOCATION",
          "X-KESTROVA-LOCATION", "DESCRIPTION"},
         {"UID:undated-1", "SUMMARY:Plant roses"},
         {}},
        {"EventLosesItsDate",
         "AllDay",
         Field::PlannerDate,
         "some day",
         // A journal entry has no transparency.
         {"BEGIN", "END", "DTSTART", "DTEND", "X-KESTROVA-DATE", "X-KESTROVA-TIME", "X-KESTROVA-MODULE",
          "DESCRIPTION", "TRANSP"},
         {"UID:holiday-2027@example.com", "SUMMARY:Independence Day"},
         {}},
    }),
    [](const auto& info) { return info.param.name; });

// --- new items ---

struct NewCase {
    std::string name;
    Table table;
    // Fields not named here keep the blank values that recordOf gives them, and they must read
    // back just so.
    std::vector<std::pair<Field, std::string>> fields;
    std::vector<std::string> parsers; // "vobject-vcard", "vobject-ical", "icalendar", "libical"
};

void PrintTo(const NewCase& c, std::ostream* out) {
    *out << c.name;
}

// Covers records that have no counterpart on the server yet, so the whole item comes from the
// writer.
class SyncNewItem : public testing::TestWithParam<NewCase> {};

TEST_P(SyncNewItem, IsReadByOtherParsersAndReadsBack) {
    const NewCase& c = GetParam();
    // The fields are filled in by the loop because recordOf takes an initializer list, which
    // cannot be made from the vector in the case.
    std::vector<std::string> record = recordOf(c.table, {});
    for (const auto& [field, text] : c.fields)
        record[store::fieldIndex(field)] = text;
    const std::string text = writeItem(c.table, record, "new-item-1", kCaptions, "");
    // The Phone table is written as a card; Planner and Journal both become calendar items.
    const ItemKind kind = c.table == Table::Phone ? ItemKind::Card : ItemKind::Calendar;
    const formats::ItemRead read = readOk(kind, text);
    EXPECT_EQ(read.table, c.table);
    // Equality of the complete record shows that the wording survives too, such as "January 9,
    // 2027 9:30 PM" for a journal date or an area code kept apart from its number.
    EXPECT_EQ(read.record, record);
    EXPECT_EQ(read.uid, "new-item-1");

    QTemporaryDir folder;
    const std::filesystem::path file = std::filesystem::path(folder.path().toStdString()) /
                                       (kind == ItemKind::Card ? "item.vcf" : "item.ics");
    testing_support::writeFileBytes(file, text);
    for (const std::string& parser : c.parsers) {
        const exchange_test::PeerRead peer = parser == "libical"
                                                 ? exchange_test::readWithLibical(file)
                                                 : exchange_test::readWithPython(parser, file);
        EXPECT_EQ(peer.problem, "") << parser;
        // One record has to give exactly one item, so neither a helper component nor a second copy
        // may appear to other programs.
        EXPECT_EQ(peer.items.size(), 1u) << parser;
    }
}

// Events without a readable date are included because they are stored as journal entries, which
// other parsers must accept as well. The long notes run to 2088 characters, so the outside parsers
// also have to cope with a very long property.
INSTANTIATE_TEST_SUITE_P(
    Items, SyncNewItem,
    testing::ValuesIn(std::vector<NewCase>{
        {"Card",
         Table::Phone,
         {{Field::FName, "Ann"},
          {Field::LName, "Lee"},
          {Field::BDay, "March 3"},
          {Field::Ann, "June 1, 2019"},
          {Field::HAreacode, "555"},
          {Field::HPhone, "201-4471"},
          {Field::HCity, "Millbrook"},
          {Field::PhoneCustom, "ann@example.com"},
          {Field::HNotes, kLongNote}},
         {"vobject-vcard"}},
        {"Event",
         Table::Planner,
         {{Field::PlannerDate, "January 9, 2027"},
          {Field::Time, "9:30 AM - 10:30 AM"},
          {Field::Event, "Dentist"},
          {Field::WithWho, "robert@example.com"},
          {Field::PlannerCustom, "B12"},
          {Field::PlannerNotes, kLongNote}},
         {"vobject-ical", "icalendar", "libical"}},
        {"AllDayEvent",
         Table::Planner,
         {{Field::PlannerDate, "July 4, 2027"}, {Field::Time, "All day"}, {Field::Event, "Holiday"}},
         {"vobject-ical", "icalendar", "libical"}},
        {"UndatedAppointment",
         Table::Planner,
         {{Field::PlannerDate, "next spring"}, {Field::Event, "Plant roses"}},
         {"vobject-ical", "icalendar", "libical"}},
        {"Journal",
         Table::Journal,
         {{Field::JournalDate, "January 9, 2027 9:30 PM"},
          {Field::JournalCustom, "calm"},
          {Field::Entry, "Snow."}},
         {"vobject-ical", "icalendar", "libical"}},
    }),
    [](const auto& info) { return info.param.name; });

// --- items that are not the organizer's, and texts that are not items ---

struct ForeignCase {
    std::string name;
    ItemKind kind;
    std::string text;
    // False stands for a well-formed text that merely holds nothing for the organizer, such as a
    // to-do or a contact group.
    bool problem; // whether the text cannot be read at all
};

void PrintTo(const ForeignCase& c, std::ostream* out) {
    *out << c.name;
}

// Separates two outcomes that both give no record: an item to be left alone and a text to be
// reported.
class SyncForeign : public testing::TestWithParam<ForeignCase> {};

// In both outcomes the table is unset and the record empty. The problem text alone tells them
// apart, so a caller has to look at it before treating the item as foreign.
TEST_P(SyncForeign, IsLeftAloneOrNamedAsAProblem) {
    const ForeignCase& c = GetParam();
    const formats::ItemRead read = readItem(c.kind, c.text, kCaptions);
    EXPECT_FALSE(read.table.has_value());
    EXPECT_TRUE(read.record.empty());
    EXPECT_EQ(!read.problem.empty(), c.problem) << read.problem;
}

// The cut-short texts lack their END lines and must count as unreadable, or half an item would
// pass for a whole one. CardAsCalendar is a complete card read as the wrong kind, which is a
// problem too, not a foreign item. CardWithNothingKept has a UID and a photo but no text for any
// field, so it is left alone.
INSTANTIATE_TEST_SUITE_P(
    Items, SyncForeign,
    testing::ValuesIn(std::vector<ForeignCase>{
        {"ToDoOnly", ItemKind::Calendar,
         calendar({"BEGIN:VTODO", "UID:t1", "DTSTAMP:20270101T120000Z", "SUMMARY:Buy shoes", "END:VTODO"},
                  kForeignProduct),
         false},
        {"FreeBusy", ItemKind::Calendar,
         calendar({"BEGIN:VFREEBUSY", "UID:f1", "DTSTAMP:20270101T120000Z", "FREEBUSY:20270101T090000Z/PT1H",
                   "END:VFREEBUSY"},
                  kForeignProduct),
         false},
        {"EmptyCalendar", ItemKind::Calendar, calendar({}, kForeignProduct), false},
        {"ContactGroup", ItemKind::Card,
         lines({"BEGIN:VCARD", "VERSION:4.0", "UID:g1", "KIND:group", "FN:Friends", "MEMBER:urn:uuid:x",
                "END:VCARD"}),
         false},
        {"CardWithNothingKept", ItemKind::Card,
         lines({"BEGIN:VCARD", "VERSION:3.0", "UID:p1", "PHOTO:x", "END:VCARD"}), false},
        {"GarbageAsCard", ItemKind::Card, "hello, world\n", true},
        {"GarbageAsCalendar", ItemKind::Calendar, "hello, world\n", true},
        {"EmptyCard", ItemKind::Card, "", true},
        {"CardCutShort", ItemKind::Card, lines({"BEGIN:VCARD", "VERSION:3.0", "N:Lee;Ann;;;"}), true},
        {"CalendarCutShort", ItemKind::Calendar,
         lines({"BEGIN:VCALENDAR", "VERSION:2.0", "BEGIN:VEVENT", "UID:x"}), true},
        {"CardAsCalendar", ItemKind::Calendar, phone21(), true},
    }),
    [](const auto& info) { return info.param.name; });

// A server text that cannot be read is replaced by the record's own item, never left half written.
TEST(SyncUnreadableServerText, IsReplacedByTheRecordsItem) {
    // A name alone is enough for a card, and it keeps the expected item small.
    const std::vector<std::string> record =
        recordOf(Table::Phone, {{Field::FName, "Ann"}, {Field::LName, "Lee"}});
    const std::string written = writeItem(Table::Phone, record, "u-1", kCaptions, "not a card");
    // Writing over the unreadable text must equal writing with no server text at all, so none of
    // "not a card" may be left in the result. The comparison relies on two writes of the same card
    // giving the same bytes.
    EXPECT_EQ(written, writeItem(Table::Phone, record, "u-1", kCaptions, ""));
    const formats::ItemRead read = readOk(ItemKind::Card, written);
    // Reading the item back shows that the replacement is whole and holds every field of the
    // record, not just that the two writes agree.
    EXPECT_EQ(read.record, record);
}

} // namespace
