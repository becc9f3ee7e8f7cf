// Files broken in ways other programs shrug off, and files made to break a reader: properties libical cannot
// read, a time zone that changes every second, parts nested a hundred thousand deep, cards inside cards.
// Each imports what can be read and names what was left out, or is refused with a message; none takes the
// program down or keeps it busy for good.
#include "ExchangeTestSupport.h"
#include "exchange/Import.h"
#include "formats/CalendarOutline.h"
#include "formats/CalendarZones.h"
#include "formats/ICalendar.h"
#include "support/TempOrganizer.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using store::Table;
using testing_support::TempOrganizer;

struct HostileFile {
    const char* name;
    std::string fixture;               // a file under tests/exchange/data; empty when bytes are given
    std::string bytes;                 // the file's content, made by the test
    Table table;                       // the module its entries go to
    std::vector<store::Record> fields; // per entry added, the fields to check and their texts
    std::vector<std::string> lines;    // lines the summary holds, besides the first
};

void PrintTo(const HostileFile& file, std::ostream* out) {
    *out << file.name;
}

class HostileFiles : public testing::TestWithParam<HostileFile> {};

TEST_P(HostileFiles, ImportWhatCanBeReadAndNameWhatWasLeftOut) {
    TempOrganizer organizer;
    std::filesystem::path file = exchange_test::sampleFile(GetParam().fixture);
    if (GetParam().fixture.empty()) {
        file = organizer.dir() / "input.txt";
        exchange_test::writeFileBytes(file, GetParam().bytes);
    }
    formats::ImportSummary summary;
    {
        auto connection = exchange_test::openHere();
        summary = exchange::importFile(*connection, file);
    }
    ASSERT_TRUE(summary.succeeded()) << summary.problem;
    const std::string text = formats::summaryText(summary);
    for (const std::string& line : GetParam().lines)
        EXPECT_NE(text.find("\n" + line + "\n"), std::string::npos) << "no line \"" << line << "\" in\n"
                                                                    << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), GetParam().lines.size() + 1) << text;

    const std::vector<store::Record> added =
        exchange_test::addedRecords(organizer.databasePath(), GetParam().table);
    ASSERT_EQ(added.size(), GetParam().fields.size()) << text;
    for (std::size_t r = 0; r < added.size(); ++r)
        for (const auto& [field, value] : GetParam().fields[r])
            EXPECT_EQ(exchange_test::textOf(added[r], field), value) << "entry " << r << ", " << field;
}

// Cards each written inside the one before, the innermost with a name.
std::string nestedCards(std::size_t depth) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i)
        text += i + 1 < depth ? "BEGIN:VCARD\r\nVERSION:2.1\r\nAGENT:\r\n" : "BEGIN:VCARD\r\nVERSION:2.1\r\n";
    text += "N:Deep;Dora\r\n";
    for (std::size_t i = 0; i < depth; ++i)
        text += "END:VCARD\r\n";
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileFiles,
    testing::Values(
        // GEO, RDATE, TRIGGER, DTSTAMP, an impossible DTEND, RFC 9253's LINK and RELATED-TO;VALUE=UID, a part
        // libical does not know and a line after the calendar are left out and named; the events whose
        // start cannot be read are skipped, the others imported. An empty property and another program's
        // own property lose nothing and are not named.
        HostileFile{
            "UnreadablePropertiesOfACalendar",
            "unreadable-properties.ics",
            {},
            Table::Planner,
            {{{"Date", "January 9, 2027"},
              {"Time", "9:30 AM - 10:30 AM"},
              {"Event", "Dentist"},
              {"Location", "Main Street 5"}},
             {{"Date", "January 12, 2027"}, {"Time", "12:00 PM"}, {"Event", "Lunch"}}},
            {"Skipped: 2 events, as the start date cannot be read.",
             "Not imported (the organizer has no place for them): RELATED-TO (1), VALARM (1), unknown "
             "part (1).",
             "Not imported, as they could not be read: X-TRAILER-CHECKSUM after END:VCALENDAR (1), "
             "DTSTAMP (1), GEO (1), RDATE (1), LINK (1), RELATED-TO;VALUE=UID (1), PARTICIPANT-TYPE "
             "(1), TRIGGER (1), DTEND (1)."}},
        // 304 bytes that once kept libical listing a change for every second since 1601.
        HostileFile{"ZoneThatChangesEverySecond",
                    "zone-every-second.ics",
                    {},
                    Table::Planner,
                    {{{"Date", "January 1, 2999"}, {"Time", "8:00 AM"}, {"Event", "Far ahead"}}},
                    {"The time zone \"Every second\" changes its offset more often than time zones do; its "
                     "times were taken as written."}},
        HostileFile{
            "CardsInsideCards",
            "cards-inside-cards.vcf",
            {},
            Table::Phone,
            {{{"FName", "Margaret"},
              {"LName", "Holloway"},
              {"BPhone", "555-0100"},
              {"HNotes", "Prefers mornings."}},
             {{"FName", "Amy"}, {"LName", "Assistant"}, {"BPhone", "555-0199"}},
             {{"FName", "Desk"}, {"LName", "Night"}, {"BPhone", "555-0111"}}},
            {"2 cards were written inside other cards (the first at line 6); each was read as a card of "
             "its own."}},
        HostileFile{"CardsNested100000Deep",
                    {},
                    nestedCards(100000),
                    Table::Phone,
                    {{{"FName", "Dora"}, {"LName", "Deep"}}},
                    {"Skipped: 99999 cards, as it holds nothing the organizer keeps.",
                     "99999 cards were written inside other cards (the first at line 4); each was read as a "
                     "card of its own."}}),
    [](const testing::TestParamInfo<HostileFile>& info) { return std::string(info.param.name); });

// Calendar parts each inside the one before, an event innermost.
std::string nestedParts(std::size_t depth) {
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    for (std::size_t i = 1; i < depth; ++i)
        text += "BEGIN:VEVENT\r\n";
    text += "DTSTART:20270109T120000\r\nSUMMARY:Inside\r\n";
    for (std::size_t i = 1; i < depth; ++i)
        text += "END:VEVENT\r\n";
    return text + "END:VCALENDAR\r\n";
}

TEST(NestedCalendarParts, AreReadUpToTheDeepestAnyProgramWrites) {
    const formats::CalendarRead read = formats::readCalendar(nestedParts(formats::kDeepestCalendarNesting));
    EXPECT_EQ(read.problem, "");
    EXPECT_EQ(read.items.size(), 1u);
}

// 100,000 levels (2.6 MB) once overflowed the stack of the walk over the parts, and libical frees the parts
// by recursion: the file is refused before libical reads it.
TEST(NestedCalendarParts, DeeperAreRefusedAndWriteNothing) {
    TempOrganizer organizer;
    for (const std::size_t depth : {formats::kDeepestCalendarNesting + 1, std::size_t{100000}}) {
        SCOPED_TRACE(depth);
        const std::filesystem::path file = organizer.dir() / "deep.ics";
        exchange_test::writeFileBytes(file, nestedParts(depth));
        const std::string before = exchange_test::fileBytes(organizer.databasePath());
        {
            auto connection = exchange_test::openHere();
            const formats::ImportSummary summary = exchange::importFile(*connection, file);
            EXPECT_EQ(summary.problem, "The file \"" + file.string() +
                                           "\" cannot be imported: line 18: the parts of the calendar are "
                                           "nested more than 16 deep here, deeper than any calendar program "
                                           "writes them.");
        }
        EXPECT_EQ(exchange_test::fileBytes(organizer.databasePath()), before);
    }
}

// libical holds a calendar's own lines and its time zones for the whole reading, each entry read inside
// them: a file made of little else is refused before libical reads any of it.
TEST(CalendarFrames, LargerThanAnyCalendarHoldsAreRefused) {
    const std::string property = "X-OTHER-PROGRAM:" + std::string(2000, 'x') + "\r\n";
    const std::string zone = "BEGIN:VTIMEZONE\r\nTZID:Zone\r\n" + property +
                             "BEGIN:STANDARD\r\nDTSTART:19701025T030000\r\nTZOFFSETFROM:+0200\r\n"
                             "TZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    for (const std::string& piece : {zone, property}) {
        std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
        while (text.size() <= formats::kLargestCalendarFrames)
            text += piece;
        text += "BEGIN:VEVENT\r\nDTSTART:20270109T120000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        const formats::CalendarRead read = formats::readCalendar(text);
        EXPECT_TRUE(read.problem.starts_with("line "));
        EXPECT_TRUE(read.problem.ends_with(
            ": the calendar's own lines and its time zones take more than 16 MiB here, more than any "
            "calendar holds"))
            << read.problem;
        EXPECT_TRUE(read.items.empty());
    }
}

// A calendar of one zone per STANDARD part given and an event in each zone.
std::string calendarOfZones(const std::vector<std::string>& standardParts) {
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Zones//EN\r\n";
    for (std::size_t i = 0; i < standardParts.size(); ++i)
        text += "BEGIN:VTIMEZONE\r\nTZID:Zone " + std::to_string(i + 1) + "\r\nBEGIN:STANDARD\r\n" +
                standardParts[i] +
                "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    for (std::size_t i = 0; i < standardParts.size(); ++i)
        text += "BEGIN:VEVENT\r\nUID:" + std::to_string(i + 1) + "\r\nDTSTART;TZID=Zone " +
                std::to_string(i + 1) + ":20270109T120000\r\nSUMMARY:Meeting\r\nEND:VEVENT\r\n";
    return text + "END:VCALENDAR\r\n";
}

std::string singleDates(std::size_t count) {
    std::string text = "DTSTART:19000101T000000\r\n";
    for (std::size_t i = 0; i < count; ++i)
        text += "RDATE:" + std::to_string(1900 + i % 600) + "0" + std::to_string(1 + i % 9) + "01T000000\r\n";
    return text;
}

struct Zones {
    const char* name;
    std::vector<std::string> standardParts;
    std::vector<std::string> unusable; // the TZIDs whose times are taken as written
};

void PrintTo(const Zones& zones, std::ostream* out) {
    *out << zones.name;
}

class TimeZonesOfAFile : public testing::TestWithParam<Zones> {};

TEST_P(TimeZonesOfAFile, AreUsedOnlyWhenTheirChangesStayWithinBounds) {
    const formats::CalendarRead read = formats::readCalendar(calendarOfZones(GetParam().standardParts));
    ASSERT_EQ(read.problem, "");
    EXPECT_EQ(read.items.size(), GetParam().standardParts.size());
    EXPECT_EQ(read.unusableZones, GetParam().unusable);
}

const std::string kYearlyFromTheYearOne =
    "DTSTART:00011028T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, TimeZonesOfAFile,
    testing::Values(
        Zones{"YearlyRuleFrom1601",
              {"DTSTART:16011028T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"},
              {}},
        Zones{"YearlyRuleFromTheYearOne", {kYearlyFromTheYearOne}, {}},
        Zones{"SingleDatesWithinBounds", {singleDates(600)}, {}},
        Zones{"EverySecond", {"DTSTART:16010101T000000\r\nRRULE:FREQ=SECONDLY\r\n"}, {"Zone 1"}},
        Zones{"Monthly", {"DTSTART:19700101T000000\r\nRRULE:FREQ=MONTHLY;BYDAY=1SU\r\n"}, {"Zone 1"}},
        Zones{"YearlyEveryMinuteOfADay",
              {"DTSTART:19700301T000000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=1;BYHOUR=0,1,2,3,4,5,6,7,8,"
               "9,10,"
               "11,12,13,14,15,16,17,18,19,20,21,22,23;BYMINUTE=0,10,20,30,40,50\r\n"},
              {"Zone 1"}},
        Zones{"TooManySingleDates", {singleDates(formats::ZoneCheck::kChangesPerZone + 1)}, {"Zone 1"}},
        // 23 zones of 2581 changes each fit the file's bounds, the 24th does not.
        Zones{"TooManyChangesTogether", std::vector<std::string>(24, kYearlyFromTheYearOne), {"Zone 24"}}),
    [](const testing::TestParamInfo<Zones>& info) { return std::string(info.param.name); });

} // namespace
