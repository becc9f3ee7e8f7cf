// The report document: captions in labels, empty fields left out, the list layout, and records kept whole
// on the printed pages.
#include "printing/ReportDocument.h"

#include "PrintingTestSupport.h"
#include "SampleData.h"
#include "printing/ReportPages.h"
#include "printing/ReportRecords.h"
#include "support/TempOrganizer.h"

#include <QDir>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>

namespace {

using printing::ReportDefinition;
using printing::ReportRecord;
using testing_support::TempOrganizer;

// The label test below shows the first caption used for Custom and the second for both HCustom and
// BCustom.
const printing::CustomCaptions kCaptions{"Nickname", "E-mail", "Reminder", "Mood"};

// Small pages, so that a few dozen records are enough to give many page ends.
const printing::PageGeometry kA5{QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait,
                                             QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter),
                                 1200};

// Reads the report straight from the data folder, so a test needs no copy in its own folder. A
// parse problem fails the test but still returns an empty definition, since gtest's ASSERT macros
// cannot be used in a function that returns a value.
ReportDefinition shipped(const char* file) {
    const auto parse = printing::readReportFile(std::string(KESTROVA_DATA_DIR "/reports/") + file);
    EXPECT_TRUE(parse.definition.has_value()) << parse.problem;
    return parse.definition.value_or(ReportDefinition{});
}

// The same as shipped(), for a report written out in the test itself.
ReportDefinition parsed(const char* text) {
    const auto parse = printing::parseReport(text);
    EXPECT_TRUE(parse.definition.has_value()) << parse.problem;
    return parse.definition.value_or(ReportDefinition{});
}

// A Phone record for the shipped full report, by field name.
ReportRecord phoneRecord(const ReportDefinition& report, const std::map<std::string, std::string>& texts) {
    ReportRecord record;
    // A record holds its texts by position, one for each field of the report and in the report's
    // order. Fields not named in texts become empty strings, and a name the report does not have
    // is dropped without a word, so a misspelt name in a test shows up only as a missing value.
    for (const std::string& field : report.fields()) {
        const auto found = texts.find(field);
        record.push_back(found == texts.end() ? std::string() : found->second);
    }
    return record;
}

// Selects from the first to the last cursor position of the cell and returns the selected text. A
// cell of several paragraphs would come back with Qt's paragraph separator character between them,
// not a newline.
QString cellText(const QTextTable& table, int row, int column) {
    const QTextTableCell cell = table.cellAt(row, column);
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

// Only four fields are filled, so the expected text also shows which headings stay: Home Info and
// Business Info each remain because of their one custom field.
TEST(ReportDocument, LabelsOfCustomFieldsAreTheUsersCaptions) {
    const ReportDefinition report = shipped("kestph.rpt");
    const ReportRecord record = phoneRecord(report, {{"FName", "Ann"},
                                                     {"Custom", "Nan"},
                                                     {"HCustom", "ann@home.example"},
                                                     {"BCustom", "ann@work.example"}});
    const QString withCaptions = printing::buildReportDocument(report, {record}, kCaptions)->toPlainText();
    EXPECT_EQ(withCaptions, "Phone/Address Book\nPersonal Info\nFirst Name: Ann\nNickname: Nan\nHome Info\n"
                            "E-mail: ann@home.example\nBusiness Info\nE-mail: ann@work.example");
    // Without the captions argument the label falls back to the plain word "Custom".
    const QString without = printing::buildReportDocument(report, {record})->toPlainText();
    EXPECT_TRUE(without.contains("Custom: Nan")) << without.toStdString();
    // A blank caption reads "Custom" too, never an empty label.
    const QString blank =
        printing::buildReportDocument(report, {record}, printing::CustomCaptions{"  ", "", "", ""})
            ->toPlainText();
    EXPECT_TRUE(blank.contains("Custom: Nan")) << blank.toStdString();
}

// A text of only blanks or line breaks counts as empty, and a heading goes when no field under it
// is left.
TEST(ReportDocument, LeavesOutEmptyFieldsTheirHeadingsAndEmptyRecords) {
    const ReportDefinition report = shipped("kestph.rpt");
    // The first record keeps its name and city but loses both notes, and with them the whole
    // Business Info heading. The third has only a phone number, so Business Info is the one
    // heading it prints.
    const std::vector<ReportRecord> records = {
        phoneRecord(report, {{"FName", "Ann"}, {"HCity", "Oslo"}, {"HNotes", " "}, {"BNotes", " \n "}}),
        phoneRecord(report, {{"HNotes", " "}, {"BNotes", " "}}), // nothing but the blanks Save writes
        phoneRecord(report, {{"BPhone", "555-0100"}}),
    };
    // One blank line stands between the first and third records. The second leaves no gap of its
    // own, which a second blank line here would give away.
    EXPECT_EQ(printing::buildReportDocument(report, records, kCaptions)->toPlainText(),
              "Phone/Address Book\nPersonal Info\nFirst Name: Ann\nHome Info\nCity: Oslo\n\nBusiness Info\n"
              "Phone: 555-0100");
    // A report whose records are all empty reads the same as one without any records.
    EXPECT_EQ(printing::buildReportDocument(report, {records[1]}, kCaptions)->toPlainText(),
              "Phone/Address Book\nThere are no marked entries to print.");
}

// The first record joins "Margaret" and "Ann" in one cell, and "555" and "201-4471" in another.
// The second has only one part of each pair, so its cells must carry no stray blank. The business
// phone column exists only because Chen has an area code there.
TEST(ReportDocument, ListShowsOneRowPerRecordWithJoinedFieldsAndOnlyFilledColumns) {
    const ReportDefinition report = shipped("phonelist.rpt");
    auto record = [&report](std::map<std::string, std::string> texts) { return phoneRecord(report, texts); };
    const auto document = printing::buildReportDocument(
        report,
        {record({{"LName", "Holloway"},
                 {"FName", "Margaret"},
                 {"MName", "Ann"},
                 {"HAreacode", "555"},
                 {"HPhone", "201-4471"},
                 {"HCustom", "maggie@example.com"}}),
         record({{"LName", "Chen"}, {"FName", "Robert"}, {"HPhone", "410-3307"}, {"BAreacode", "555"}}),
         record({{"HNotes", "only notes, which the list does not show"}})},
        kCaptions);
    // The labels, then one table of a row for each record that fills a listed field.
    std::vector<const QTextTable*> tables;
    // The title is ordinary text in the root frame, while each row is a table and so a child
    // frame. The cast passes over frames of other kinds.
    for (QTextFrame* frame : document->rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame))
            tables.push_back(table);
    // One table for the labels and two for the records; the third record fills no listed field and
    // gets none. The loop below indexes tables by row, so a wrong count has to end the test here.
    ASSERT_EQ(tables.size(), 3u);
    // No record fills the business e-mail, so it has no column.
    const std::vector<QStringList> rows{
        {"Last Name", "First Name", "Home Phone", "Business Phone", "Home E-mail"},
        {"Holloway", "Margaret Ann", "555 201-4471", "", "maggie@example.com"},
        {"Chen", "Robert", "410-3307", "555", ""}};
    // Each row is a table of its own with a single line, hence row 0 in every lookup. The column
    // count is the same in each, since a column is kept for the whole list as soon as one record
    // fills it.
    for (size_t r = 0; r < rows.size(); ++r) {
        ASSERT_EQ(tables[r]->rows(), 1);
        ASSERT_EQ(tables[r]->columns(), 5);
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(cellText(*tables[r], 0, c), rows[r][c]) << "row " << r << ", column " << c;
    }
}

// Records of six to fourteen lines, so page ends fall inside records.
std::vector<ReportRecord> journalRecords(int count) {
    std::vector<ReportRecord> records;
    for (int i = 0; i < count; ++i) {
        std::string entry = "Entry " + std::to_string(i) + " begins.";
        // Adds 4 to 12 lines after the opening one: i = 0 gives 4, i = 8 gives 12 and i = 9 starts
        // again at 4. The changing heights make page ends fall at different places within the
        // records.
        for (int line = 0; line < 4 + i % 9; ++line)
            entry += "\nLine " + std::to_string(line) + " of entry " + std::to_string(i) + ".";
        // The three texts follow the field order Date, Custom, Entry, which both layouts of
        // KeptWhole use. A report with other fields needs records of its own.
        records.push_back({"Day " + std::to_string(i), "Calm", entry});
    }
    return records;
}

// One report text to run the test with. The name becomes the end of the test's name, so it may
// hold only letters and digits.
struct Layout {
    const char* name;
    const char* report;
};

class KeptWhole : public testing::TestWithParam<Layout> {};

// Lays the same content out twice: first as the text flows, to prove that these records do cross
// page ends, then with the default pagination, which must leave none of them split.
TEST_P(KeptWhole, NoRecordIsSplitBetweenPages) {
    const ReportDefinition report = parsed(GetParam().report);
    const auto content =
        std::make_shared<const printing::ReportContent>(report, journalRecords(60), kCaptions);

    // Laid out as the text flows on these pages, some records would run over a page's foot.
    const auto plain = printing::ReportPages::layOut(content, kA5, printing::Pagination::AsTheTextFlows);
    // Each pair holds the first and last page of a record, so differing numbers mean that it runs
    // over a page end.
    int split = 0;
    for (const auto& [first, last] : plain.recordPages())
        split += first != last;
    // If the page size or the records change so that nothing splits by itself, the check further
    // down would pass without proving anything. This stops the test instead.
    ASSERT_GT(split, 0) << "the records should need moving for this test to mean anything";

    const auto paginated = printing::ReportPages::layOut(content, kA5);
    const auto& pages = paginated.recordPages();
    ASSERT_EQ(pages.size(), 60u);
    for (size_t r = 0; r < pages.size(); ++r)
        EXPECT_EQ(pages[r].first, pages[r].second) << "record " << r << " is split";
    // Guards against a layout that keeps records whole by putting them on too few pages.
    EXPECT_GT(paginated.pageCount(), 2);
}

// The two reports have the same fields and differ only in the layout line, so a failure in one of
// them points at that layout.
INSTANTIATE_TEST_SUITE_P(
    Layouts, KeptWhole,
    testing::Values(Layout{"Full", "title: Diary\ntable: Journal\nfield: Date\nfield: Custom = "
                                   "{caption}\nfield: Entry\n"},
                    Layout{"List", "title: Diary\ntable: Journal\nlayout: list\nfield: Date\n"
                                   "field: Custom = {caption}\nfield: Entry\n"}),
    [](const testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

// A record taller than a page runs over the pages it needs; the records around it keep whole, the next one
// beginning after it.
TEST(ReportPages, RecordTallerThanAPageRunsOverPagesBetweenWholeOnes) {
    const ReportDefinition report = parsed("title: Diary\ntable: Journal\nfield: Date\nfield: Entry\n");
    std::string tall = "A long day.";
    // 151 lines in one entry, far more than an A5 page can hold.
    for (int line = 0; line < 150; ++line)
        tall += "\nLine " + std::to_string(line) + " of the long day.";
    const auto content = std::make_shared<const printing::ReportContent>(
        report,
        std::vector<ReportRecord>{{"Monday", "Short."}, {"Tuesday", tall}, {"Wednesday", "Short again."}},
        kCaptions);
    const auto paged = printing::ReportPages::layOut(content, kA5);
    const auto& pages = paged.recordPages();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0], std::make_pair(0, 0));
    // The last page must be at least two after the first, for example 1 and 3, which makes three
    // pages or more.
    EXPECT_GT(pages[1].second, pages[1].first + 1) << "the long day should take more than two pages";
    EXPECT_EQ(pages[2].first, pages[2].second);
    // The short record may share the page on which the long one ends or begin the next, so both
    // are accepted.
    EXPECT_GE(pages[2].first, pages[1].second);
    // Pages count from 0, so the last record's page plus one is the page count. An empty page at
    // the end would break this.
    EXPECT_EQ(paged.pageCount(), pages[2].second + 1);
}

// Hundreds of rows of a list as a PDF: each row once, on one page, under the labels on every page.
TEST(ReportPages, ManyRowsOfAListEachOnceUnderTheLabelsOfEveryPage) {
    // Provides the folder the PDF is written to; the records are made up below and do not come
    // from its database.
    TempOrganizer organizer;
    const ReportDefinition report =
        parsed("title: Days\ntable: Journal\nlayout: list\nfield: Date = When\nfield: Entry = What\n");
    std::vector<ReportRecord> records;
    // Every seventh row has two lines, so rows differ in height and page ends do not fall at a
    // regular step.
    for (int i = 0; i < 400; ++i)
        records.push_back({"Day" + std::to_string(i), i % 7 == 0 ? "Two\nlines" : "One line"});
    const auto content = std::make_shared<const printing::ReportContent>(report, records, kCaptions);
    const auto paged = printing::ReportPages::layOut(content, kA5);
    ASSERT_TRUE(paged.complete());
    // Rows keep their order, so the page number may stay or grow from one row to the next but not
    // go back.
    int previous = 0;
    for (const auto& [first, last] : paged.recordPages()) {
        EXPECT_EQ(first, last);
        EXPECT_GE(first, previous);
        previous = first;
    }
    const QString pdf = QDir::current().absoluteFilePath("days.pdf");
    QString problem;
    ASSERT_TRUE(printing::writeReportPdf(paged, pdf, problem)) << problem.toStdString();
    // pdftotext ends each page with a form feed. Skipping empty parts drops the piece after the
    // last one, which would otherwise count as a page.
    const QStringList pages = printing_test::pdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    // Must hold before the pages are indexed below, where page numbers of the layout are used on
    // the text of the PDF.
    ASSERT_EQ(pages.size(), paged.pageCount());
    ASSERT_GT(pages.size(), 5);
    for (int page = 0; page < pages.size(); ++page) {
        EXPECT_TRUE(pages[page].contains("When")) << "page " << page;
        // Printed page numbers begin at 1, while the indexes here and in recordPages() begin at 0.
        EXPECT_TRUE(pages[page].contains(QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages.size())));
        EXPECT_EQ(pages[page].contains("Days\n"), page == 0) << "the title stands on the first page only";
    }
    for (int i = 0; i < 400; ++i) {
        // The word boundaries keep Day1 from being found in Day10 or Day100, which would raise its
        // count.
        const QRegularExpression day(QStringLiteral("\\bDay%1\\b").arg(i));
        int count = 0;
        for (int page = 0; page < pages.size(); ++page)
            count += static_cast<int>(pages[page].count(day));
        EXPECT_EQ(count, 1) << "Day" << i;
        // The page the layout reports for a row must be the page of the PDF on which the row
        // really stands.
        const int onPage = paged.recordPages()[static_cast<size_t>(i)].first;
        EXPECT_TRUE(pages[onPage].contains(day)) << "Day" << i << " on page " << onPage;
    }
}

// The phone list of the sample entries as a PDF on pages as wide as A4 and a third as high, so it takes
// several: every entry on one page with its phone number, the labels with the user's caption and the page
// number on every page.
TEST(ReportDocumentPdf, PhoneListOfTheSampleEntriesKeepsEachEntryOnOnePage) {
    TempOrganizer organizer(sampleContent());
    const ReportDefinition report = shipped("phonelist.rpt");
    // The database is open only for this statement. The records are returned as texts, so layout
    // and saving no longer need it.
    const std::vector<ReportRecord> records =
        printing::readReportRecords(report, printing_test::OpenedDatabase());
    const auto content = std::make_shared<const printing::ReportContent>(report, records, kCaptions);
    const QString pdf = QDir::current().absoluteFilePath("phonelist.pdf");
    const printing::PageGeometry low{QPageLayout(QPageSize(QSizeF(210, 100), QPageSize::Millimeter),
                                                 QPageLayout::Portrait, QMarginsF(2, 2, 2, 2),
                                                 QPageLayout::Millimeter),
                                     1200};
    QString problem;
    ASSERT_TRUE(printing::writeReportPdf(printing::ReportPages::layOut(content, low), pdf, problem))
        << problem.toStdString();

    // Ligatures ("fi" in Whitfield) read as their letters.
    const QStringList pages = printing_test::pdfText(pdf)
                                  .normalized(QString::NormalizationForm_KC)
                                  .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GT(pages.size(), 1);
    for (const QString& page : pages) {
        EXPECT_TRUE(page.contains("Home E-mail")) << page.toStdString();
        // indexOf finds the first page with this same text, which is the page itself as long as no
        // two pages read alike.
        EXPECT_TRUE(
            page.contains(QStringLiteral("Page %1 of %2").arg(pages.indexOf(page) + 1).arg(pages.size())));
    }
    // Each sample person is expected, so one the report does not select would fail below with a
    // count of 0.
    for (const store::Record& person : sampleContent().phone) {
        const QString last = QString::fromStdString(person.at("LName"));
        const QString phone = QString::fromStdString(person.at("HPhone"));
        int onPages = 0;
        for (const QString& page : pages)
            if (page.contains(last)) {
                // Counts pages and not occurrences: a name found twice on one page still gives 1.
                // A last name contained in another person's would be counted on that page too.
                ++onPages;
                EXPECT_TRUE(page.contains(phone)) << last.toStdString() << " without " << phone.toStdString();
            }
        EXPECT_EQ(onPages, 1) << last.toStdString();
    }
}

} // namespace
