// Texts longer than their fields are never cut silently: the field keeps what fits and the notes the whole
// text, or (for appointment notes, which have a limit of their own) the summary says how much was cut.
#include "ExchangeTestSupport.h"
#include "exchange/Import.h"
#include "support/TempOrganizer.h"

#include <gtest/gtest.h>

namespace {

using exchange_test::repeated;
using testing_support::TempOrganizer;

struct LongText {
    const char* name;
    std::string file;
    store::Table table;
    const char* field;
    std::string kept;       // what the field keeps
    const char* notesField; // where the whole text goes; empty when it is cut
    std::string notes;      // what those notes hold
    const char* label;      // the field as the summary names it
    std::size_t cut;        // characters cut off when no notes keep them
};

class LongTexts : public testing::TestWithParam<LongText> {};

TEST_P(LongTexts, KeepWhatFitsAndSaySo) {
    const LongText& c = GetParam();
    TempOrganizer organizer;
    const auto file = organizer.dir() / "entries";
    exchange_test::writeFileBytes(file, c.file);
    auto connection = exchange_test::openHere();
    const formats::ImportSummary summary = exchange::importFile(*connection, file);
    ASSERT_TRUE(summary.succeeded()) << summary.problem;
    const auto records = exchange_test::addedRecords(organizer.databasePath(), c.table);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].at(c.field), c.kept);
    if (*c.notesField)
        EXPECT_EQ(records[0].at(c.notesField), c.notes);
    ASSERT_EQ(summary.shortened.size(), 1u);
    EXPECT_EQ(summary.shortened[0].field, c.label);
    EXPECT_EQ(summary.shortened[0].item.number, 1);
    EXPECT_EQ(summary.shortened[0].cutCharacters, c.cut);
    EXPECT_EQ(summary.shortened[0].notesField.empty(), *c.notesField == 0);
}

const std::string kLongName = repeated("x", 24) + "😀 and more"; // the emoji would straddle the limit of 25

INSTANTIATE_TEST_SUITE_P(
    Cases, LongTexts,
    testing::Values(LongText{"FirstNameOfACard",
                             "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;" + kLongName +
                                 ";;;\r\nNOTE:Met in May.\r\nEND:VCARD\r\n",
                             store::Table::Phone, "FName", repeated("x", 24), "HNotes",
                             "Met in May.\nFirst Name: " + kLongName, "First Name", 0},
                    LongText{"BusinessCityOfARow",
                             "First Name,Business City\r\nAnn," + repeated("Llanfair", 5) + "\r\n",
                             store::Table::Phone, "BCity", repeated("Llanfair", 4) + "Lla", "BNotes",
                             "Business City: " + repeated("Llanfair", 5), "Business City", 0},
                    LongText{"EventOfACalendar",
                             "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:" + repeated("Meeting ", 6) +
                                 "\r\nDTSTART;VALUE=DATE:20270109\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
                             store::Table::Planner, "Event", repeated("Meeting ", 4) + "Mee", "Notes",
                             "Event: " + repeated("Meeting ", 5) + "Meeting", "Event", 0},
                    LongText{"AppointmentNotes",
                             "Date,Event,Notes\r\n01/09/2027,Lunch," + repeated("n", 1600) + "\r\n",
                             store::Table::Planner, "Notes", repeated("n", 1500), "", "", "Notes", 100},
                    LongText{"DiaryDate", "Date,Entry\r\n" + repeated("the day ", 6) + ",Snow\r\n",
                             store::Table::Journal, "Date", repeated("the day ", 4) + "the", "Entry",
                             "Snow\nDate: " + repeated("the day ", 6), "Date", 0}),
    [](const testing::TestParamInfo<LongText>& info) { return std::string(info.param.name); });

// Appointment notes are cut at their limit: the event's whole title goes first, so a long description is
// what is cut, and the summary says both things as they happened.
TEST(LongTexts, ALongDescriptionNeverPushesTheTitleOut) {
    TempOrganizer organizer;
    const auto file = organizer.dir() / "entries.ics";
    const std::string title = repeated("Quarterly ", 5) + "review";
    exchange_test::writeFileBytes(file,
                                  "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nSUMMARY:" + title +
                                      "\r\nDESCRIPTION:" + repeated("d", 1600) +
                                      "\r\nDTSTART;VALUE=DATE:20270109\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    auto connection = exchange_test::openHere();
    const formats::ImportSummary summary = exchange::importFile(*connection, file);
    ASSERT_TRUE(summary.succeeded()) << summary.problem;
    const auto records = exchange_test::addedRecords(organizer.databasePath(), store::Table::Planner);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].at("Event"), title.substr(0, 35));
    const std::string titleLine = "Event: " + title + "\n";
    EXPECT_EQ(records[0].at("Notes"), titleLine + repeated("d", 1500 - titleLine.size()));
    ASSERT_EQ(summary.shortened.size(), 2u) << formats::summaryText(summary);
    EXPECT_EQ(summary.shortened[0].field, "Event");
    EXPECT_EQ(summary.shortened[0].notesField, "Notes");
    EXPECT_EQ(summary.shortened[1].field, "Notes");
    EXPECT_EQ(summary.shortened[1].cutCharacters, titleLine.size() + 1600 - 1500);
}

// A file of some 100 MiB, over what the iCalendar and CSV readers once took, is read to its end and every
// entry is added. The bulk of each entry is what another program keeps (an unknown column, its own
// property), read through but not stored, so the test is about the reading.
struct BigFile {
    const char* name;
    std::string head;
    std::string (*entry)(std::size_t number, const std::string& bulk);
    std::string tail;
};

class BigFiles : public testing::TestWithParam<BigFile> {};

TEST_P(BigFiles, AreReadWhole) {
    constexpr std::size_t kEntries = 1030;
    const std::string bulk = repeated("Lorem ipsum dolor sit amet ", 100 * 1024 / 27) + "end"; // 100 KiB
    const BigFile& c = GetParam();
    TempOrganizer organizer;
    const auto file = organizer.dir() / "big";
    {
        std::string content = c.head;
        content.reserve((bulk.size() + 200) * kEntries);
        for (std::size_t i = 1; i <= kEntries; ++i)
            content += c.entry(i, bulk);
        content += c.tail;
        ASSERT_GE(content.size(), std::size_t{100} << 20);
        exchange_test::writeFileBytes(file, content);
    }
    auto connection = exchange_test::openHere();
    const formats::ImportSummary summary = exchange::importFile(*connection, file);
    ASSERT_TRUE(summary.succeeded()) << summary.problem;
    EXPECT_EQ(summary.addedTo(store::Table::Journal), kEntries);
    const auto records = exchange_test::addedRecords(organizer.databasePath(), store::Table::Journal);
    ASSERT_EQ(records.size(), kEntries);
    EXPECT_EQ(records.front().at("Entry"), "Entry 1");
    EXPECT_EQ(records.back().at("Entry"), "Entry " + std::to_string(kEntries));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, BigFiles,
    testing::Values(BigFile{"Csv", "Date,Entry,Attachment\r\n",
                            [](std::size_t number, const std::string& bulk) {
                                return "2027-01-09,Entry " + std::to_string(number) + "," + bulk + "\r\n";
                            },
                            ""},
                    BigFile{"Calendar", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Big//EN\r\n",
                            [](std::size_t number, const std::string& bulk) {
                                return "BEGIN:VJOURNAL\r\nUID:big-" + std::to_string(number) +
                                       "\r\nDTSTART;VALUE=DATE:20270109\r\nDESCRIPTION:Entry " +
                                       std::to_string(number) + "\r\nX-OTHER-ATTACHMENT:" + bulk +
                                       "\r\nEND:VJOURNAL\r\n";
                            },
                            "END:VCALENDAR\r\n"}),
    [](const testing::TestParamInfo<BigFile>& info) { return std::string(info.param.name); });

} // namespace
