/*
 * Pins down the text format of report files: what parseReport accepts, the definition it builds,
 * and the exact message it gives for a range of mistakes. A table feeds it faulty texts, and
 * further tests parse valid ones and compare title, table, selection, layout and items. The last
 * tests read the shipped reports through readReportFile and hold them against the field lists of
 * the database tables, so a change to one side without the other is noticed here.
 */
#include "printing/ReportDefinition.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using printing::RecordSelection;
using printing::ReportItem;

// The message is compared as a whole, so any change of wording in the parser needs the same change
// here.
struct ProblemCase {
    const char* name;
    const char* text;
    const char* problem; // the whole message expected
};

class ReportFileProblems : public testing::TestWithParam<ProblemCase> {};

// A faulty text gives no definition at all, not a partial one, so callers can tell failure by the
// empty optional.
TEST_P(ReportFileProblems, AreReportedWithTheirLine) {
    const auto parse = printing::parseReport(GetParam().text);
    EXPECT_FALSE(parse.definition.has_value());
    EXPECT_EQ(parse.problem, GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportFileProblems,
    testing::Values(
        ProblemCase{"MissingTitle", "table: Phone\nfield: FName\n",
                    "the title is missing (add a line such as \"title: Phone/Address Book\")"},
        ProblemCase{"MissingTable", "title: People\nfield: FName\n",
                    "the table is missing (add a line such as \"table: Phone\")"},
        ProblemCase{"UnknownField", "title: People\ntable: Phone\n\nfield: Nmae = Name\n",
                    "line 4: unknown field \"Nmae\" in the table Phone"},
        ProblemCase{"FieldOfAnotherTable", "title: Days\ntable: Journal\nfield: FName\n",
                    "line 3: unknown field \"FName\" in the table Journal"},
        ProblemCase{"UnknownTable", "title: People\ntable: Addresses\nfield: FName\n",
                    "line 2: unknown table \"Addresses\" (use Phone, Planner or Journal)"},
        ProblemCase{"SettingsTable", "title: Settings\ntable: Config\nfield: phone\n",
                    "line 2: the table Config holds the settings and cannot be reported (use Phone, "
                    "Planner or Journal)"},
        ProblemCase{"LineWithoutKeyword", "title: People\ntable: Phone\nFName = First Name\n",
                    "line 3: expected \"keyword: value\" but found \"FName = First Name\""},
        ProblemCase{
            "UnknownKeyword", "title: People\ncolour: red\n",
            "line 2: unknown keyword \"colour\" (use title, table, records, layout, heading or field)"},
        ProblemCase{"EmptyKeyword", "title: People\n: Phone\n", "line 2: a keyword is missing before \":\""},
        ProblemCase{"SecondTitle", "title: People\n# again\ntitle: Others\n",
                    "line 3: a second title (the first is on line 1)"},
        ProblemCase{"SecondTable", "table: Phone\ntable: Planner\n",
                    "line 2: a second table (the first is on line 1)"},
        ProblemCase{"EmptyTitle", "title:   \n", "line 1: the title is empty"},
        ProblemCase{"UnknownSelection", "title: People\nrecords: some\n",
                    "line 2: records must be \"marked\" or \"all\", not \"some\""},
        ProblemCase{"EmptyLabel", "title: People\ntable: Phone\nfield: FName =\n",
                    "line 3: the label after \"=\" is empty"},
        ProblemCase{"EmptyFieldName", "title: People\ntable: Phone\nfield: = First Name\n",
                    "line 3: the field name is missing"},
        ProblemCase{"EmptyHeading", "title: People\nheading:\n", "line 2: the heading is empty"},
        ProblemCase{"NoFields", "title: People\ntable: Phone\nrecords: all\n",
                    "no fields are listed (add lines such as \"field: FName = First Name\")"},
        ProblemCase{"UnknownLayout", "title: People\nlayout: grid\n",
                    "line 2: layout must be \"full\" or \"list\", not \"grid\""},
        ProblemCase{"SecondLayout", "title: People\nlayout: list\nlayout: full\n",
                    "line 3: a second layout (the first is on line 2)"},
        ProblemCase{"HeadingInAList",
                    "title: People\ntable: Phone\nlayout: list\nheading: Home\nfield: HPhone\n",
                    "line 4: a list shows no headings (each field is a column); leave the heading out or use "
                    "\"layout: full\""},
        ProblemCase{"CaptionOfAFieldWithoutOne", "title: People\ntable: Phone\nfield: HPhone = {caption}\n",
                    "line 3: {caption} stands for the caption of a custom field, and this line shows none"},
        ProblemCase{"EmptyJoinedField", "title: People\ntable: Phone\nfield: HAreacode + = Phone\n",
                    "line 3: a field name is missing next to \"+\""},
        ProblemCase{"UnknownJoinedField", "title: People\ntable: Phone\nfield: HAreacode + HFone = Phone\n",
                    "line 3: unknown field \"HFone\" in the table Phone"},
        ProblemCase{"LongLineIsShortened",
                    "title: People\nthis line has no colon and goes on for quite a while longer\n",
                    "line 2: expected \"keyword: value\" but found \"this line has no colon and goes on for "
                    "q...\""}),
    [](const testing::TestParamInfo<ProblemCase>& info) { return std::string(info.param.name); });

TEST(ReportFile, ReadsTitleTableSelectionHeadingsAndLabelledFieldsInOrder) {
    // The text opens with a UTF-8 byte order mark and ends its lines with CR LF, and neither may
    // end up in a keyword or value. Keywords, table names, field names and the selection are
    // accepted in any case, and blanks around a keyword or value are dropped.
    const auto parse = printing::parseReport("\xEF\xBB\xBF# Birthdays\r\n"
                                             "  TITLE :  Birthdays und Geburtstage \r\n"
                                             "\r\n"
                                             "Table: phone\r\n"
                                             "Records: MARKED\r\n"
                                             "field: lname = Last Name\r\n"
                                             "heading: Dates\r\n"
                                             "field: BDay\r\n"
                                             "field: fname=Vorname: Größe\r\n");
    ASSERT_TRUE(parse.definition.has_value()) << parse.problem;
    const auto& report = *parse.definition;
    EXPECT_EQ(report.title, "Birthdays und Geburtstage");
    EXPECT_EQ(report.table, store::Table::Phone);
    EXPECT_EQ(report.records, RecordSelection::Marked);
    // Headings and fields share one list in file order, so the heading between the first and
    // second field is item 1.
    ASSERT_EQ(report.items.size(), 4u);
    EXPECT_EQ(report.items[0].kind, ReportItem::Kind::Field);
    // The field name is returned in the table's own spelling, "LName" for "lname", while the label
    // stays as typed.
    EXPECT_EQ(report.items[0].field, "LName");
    EXPECT_EQ(report.items[0].text, "Last Name");
    EXPECT_EQ(report.items[1].kind, ReportItem::Kind::Heading);
    EXPECT_EQ(report.items[1].text, "Dates");
    EXPECT_EQ(report.items[2].field, "BDay");
    // Without "=" the field's text in the file serves as the label.
    EXPECT_EQ(report.items[2].text, "BDay");
    EXPECT_EQ(report.items[3].field, "FName");
    // Only the first colon of a line ends the keyword, so a label may contain another.
    EXPECT_EQ(report.items[3].text, "Vorname: Größe");
    // Headings are left out here: four items give three names.
    EXPECT_EQ(report.fields(), (std::vector<std::string>{"LName", "BDay", "FName"}));
}

TEST(ReportFile, ReadsTheListLayoutJoinedFieldsAndCaptionLabels) {
    const auto parse = printing::parseReport("title: Phones\ntable: phone\nlayout: LIST\n"
                                             "field: fname + lname = Name\n"
                                             "field: hareacode+hphone\n"
                                             "field: HCustom = Home {caption}\n");
    ASSERT_TRUE(parse.definition.has_value()) << parse.problem;
    const auto& report = *parse.definition;
    EXPECT_EQ(report.layout, printing::ReportLayout::List);
    ASSERT_EQ(report.items.size(), 3u);
    // The first name of a joined field goes into field and the ones after "+" into joined.
    EXPECT_EQ(report.items[0].field, "FName");
    EXPECT_EQ(report.items[0].joined, std::vector<std::string>{"LName"});
    EXPECT_EQ(report.items[0].text, "Name");
    // The default label keeps the typed text, although the field names themselves are corrected to
    // HAreacode and HPhone.
    EXPECT_EQ(report.items[1].text, "hareacode+hphone");
    // The parser checks {caption} but leaves it in place. It is accepted for HCustom, whereas the
    // problem cases reject it for HPhone.
    EXPECT_EQ(report.items[2].text, "Home {caption}");
    // Joined names are listed right after the first name of their item, so three items give five
    // fields.
    EXPECT_EQ(report.fields(),
              (std::vector<std::string>{"FName", "LName", "HAreacode", "HPhone", "HCustom"}));
}

TEST(ReportFile, WithoutALayoutLineShowsTheFullLayout) {
    const auto parse = printing::parseReport("title: Days\ntable: Journal\nfield: Entry\n");
    ASSERT_TRUE(parse.definition.has_value()) << parse.problem;
    EXPECT_EQ(parse.definition->layout, printing::ReportLayout::Full);
}

// The default is every record, so a report meant for marked ones must say so, as the shipped
// module reports do.
TEST(ReportFile, WithoutRecordsLineListsAllRecords) {
    const auto parse = printing::parseReport("title: Days\ntable: Journal\nfield: Entry\n");
    ASSERT_TRUE(parse.definition.has_value()) << parse.problem;
    EXPECT_EQ(parse.definition->records, RecordSelection::All);
    EXPECT_EQ(parse.definition->table, store::Table::Journal);
}

// A file problem comes back the same way as a parsing problem. The wording is a clause without the
// file name, because the print window puts it after the name in its own message.
TEST(ReportFile, MissingFileIsAProblem) {
    const auto parse = printing::readReportFile("/nonexistent-folder/kestph.rpt");
    EXPECT_FALSE(parse.definition.has_value());
    EXPECT_EQ(parse.problem, "it does not exist");
}

struct ShippedReport {
    const char* file;
    store::Table table;
    const char* title;
};

// The instances run as Files/ShippedReports, which keeps them apart from the plain tests of the
// same suite name below.
class ShippedReports : public testing::TestWithParam<ShippedReport> {};

TEST_P(ShippedReports, ListTheMarkedRecordsWithEveryFieldButTheMark) {
    const auto parse = printing::readReportFile(std::string(KESTROVA_DATA_DIR "/reports/") + GetParam().file);
    ASSERT_TRUE(parse.definition.has_value()) << parse.problem;
    const auto& report = *parse.definition;
    EXPECT_EQ(report.title, GetParam().title);
    EXPECT_EQ(report.table, GetParam().table);
    EXPECT_EQ(report.records, RecordSelection::Marked);
    // The comparison covers order as well as content, so a field added to a table must also be
    // added to its report at the same place. The mark is removed because it selects the records
    // and is not shown.
    std::vector<std::string> expected = store::tableFields(GetParam().table);
    std::erase(expected, std::string("printflag"));
    EXPECT_EQ(report.fields(), expected);
    for (const ReportItem& item : report.items)
        EXPECT_FALSE(item.text.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, ShippedReports,
    testing::Values(ShippedReport{"kestph.rpt", store::Table::Phone, "Phone/Address Book"},
                    ShippedReport{"kestpl.rpt", store::Table::Planner, "Calendar/Scheduler"},
                    ShippedReport{"kestjo.rpt", store::Table::Journal, "Journal/Diary"}),
    [](const testing::TestParamInfo<ShippedReport>& info) {
        return std::string(store::tableName(info.param.table));
    });

TEST(ShippedReports, UseTheOnScreenLabels) {
    const auto parse = printing::readReportFile(KESTROVA_DATA_DIR "/reports/kestpl.rpt");
    ASSERT_TRUE(parse.definition.has_value()) << parse.problem;
    std::vector<std::string> labels;
    for (const ReportItem& item : parse.definition->items)
        labels.push_back(item.text);
    // The labels of all items are collected, headings included, so this also shows that the report
    // has no heading. {caption} is still unreplaced at this stage.
    EXPECT_EQ(labels, (std::vector<std::string>{"Date", "Time", "Event", "Location", "With Who", "{caption}",
                                                "Notes"}));
}

// Unlike the three module reports, these two do not depend on the print mark: they take all
// records, with each field as a column.
TEST(ShippedReports, ListsReadAsListsOfEveryRecord) {
    for (const char* file : {"phonelist.rpt", "agenda.rpt"}) {
        const auto parse = printing::readReportFile(std::string(KESTROVA_DATA_DIR "/reports/") + file);
        ASSERT_TRUE(parse.definition.has_value()) << file << ": " << parse.problem;
        EXPECT_EQ(parse.definition->layout, printing::ReportLayout::List) << file;
        EXPECT_EQ(parse.definition->records, RecordSelection::All) << file;
    }
}

} // namespace
