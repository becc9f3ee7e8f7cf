/*
 * Runs whole reports from a report file and a database to a PDF, a document or a preview window,
 * and checks the messages given when that fails. A test first creates its TempOrganizer, which
 * provides the current folder and database, then puts the report file there and runs it. Messages
 * are collected by a RecordingToolkit guard, which has to exist before the step that may report
 * something. Work in a preview goes on after the call that started it returns, so tests wait for
 * it to be idle before reading pages or files.
 */
#include "printing/ReportEngine.h"

#include "PrintingTestSupport.h"
#include "printing/ReportDocument.h"
#include "printing/ReportPageView.h"
#include "printing/ReportPreview.h"
#include "support/RecordingToolkit.h"
#include "support/TempOrganizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using printing_test::closePreviews;
using printing_test::copyShippedReport;
using printing_test::OpenedDatabase;
using printing_test::openPreviews;
using printing_test::pdfText;
using printing_test::writeFile;
using testing_support::RecordingToolkit;
using testing_support::TempOrganizer;

// A printflag of "1" marks a person and an empty one does not. The unmarked person stands between
// the marked ones, and the names beyond ASCII show whether text survives the way through database
// and PDF.
store::NewDatabase threePeopleTwoMarked() {
    store::NewDatabase content;
    content.phone = {
        {{"FName", "Annabel"}, {"LName", "Quist"}, {"HCity", "Oslo"}, {"Custom", "Bel"}, {"printflag", "1"}},
        {{"FName", "Bartholomew"}, {"LName", "Unmarked"}, {"printflag", ""}},
        {{"FName", "Zoë"}, {"LName", "Ørsted"}, {"HNotes", "first line\nsecond line"}, {"printflag", "1"}},
    };
    return content;
}

// Closing the previews in TearDown also covers a test that an ASSERT ended early. By then the
// test's own locals are gone, its TempOrganizer among them.
class ReportEngine : public testing::Test {
protected:
    void TearDown() override { closePreviews(); }
    // The path is built from the current folder at the call, so call it after the TempOrganizer
    // has been created.
    QString reportPath(const QString& name) const { return QDir::current().absoluteFilePath(name); }
};

TEST_F(ReportEngine, PdfOfMarkedRecordsHoldsThemAndNotTheUnmarkedOne) {
    TempOrganizer organizer(threePeopleTwoMarked());
    copyShippedReport("kestph.rpt");
    const QString pdf = reportPath("people.pdf");
    QString problem;
    // The temporary OpenedDatabase lives until the end of this statement, which is long enough
    // because the PDF is finished when the call returns.
    ASSERT_TRUE(printing::renderReportToPdf(OpenedDatabase(), reportPath("kestph.rpt"), pdf, problem))
        << problem.toStdString();

    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("Phone/Address Book"));
    EXPECT_TRUE(text.contains("First Name: Annabel"));
    EXPECT_TRUE(text.contains("Quist"));
    EXPECT_TRUE(text.contains("City: Oslo"));
    // The custom field is labelled with the user's caption.
    EXPECT_TRUE(text.contains("Nickname: Bel"));
    EXPECT_TRUE(text.contains("First Name: Zoë"));
    EXPECT_TRUE(text.contains("Ørsted"));
    // The second line of a note has to be printed too, not just the text up to the line break.
    EXPECT_TRUE(text.contains("second line"));
    EXPECT_FALSE(text.contains("Bartholomew"));
    EXPECT_FALSE(text.contains("Unmarked"));
}

TEST_F(ReportEngine, DocumentListsRecordsInTableOrderWithTheirLines) {
    store::NewDatabase content;
    // May 2 is stored before May 1 on purpose: sorting by date or text would turn the two around.
    content.journal = {{{"Date", "May 2"}, {"Entry", "second"}}, {{"Date", "May 1"}, {"Entry", "first"}}};
    TempOrganizer organizer(content);
    // Neither entry has a printflag, so only "records: all" brings them in. Date gets the label
    // "When", while Entry without one is labelled by its field name.
    writeFile("all.rpt", "title: Every Day\ntable: Journal\nrecords: all\nheading: Day\nfield: Date = When\n"
                         "field: Entry\n");
    QString problem;
    const auto prepared = printing::prepareReport(OpenedDatabase(), reportPath("all.rpt"), problem);
    ASSERT_TRUE(prepared) << problem.toStdString();
    const auto document = prepared->wholeDocument();
    const QString text = document->toPlainText();
    EXPECT_EQ(document->metaInformation(QTextDocument::DocumentTitle), "Every Day");
    // The heading "Day" is repeated for each record, and a blank line parts one record from the
    // next.
    const QString expectedOrder =
        QStringLiteral("Every Day\nDay\nWhen: May 2\nEntry: second\n\nDay\nWhen: May 1\n"
                       "Entry: first");
    EXPECT_EQ(text, expectedOrder);
}

TEST_F(ReportEngine, TextThatLooksLikeMarkupIsPrintedAsItIs) {
    store::NewDatabase content;
    // Markup is placed in the value, the title and the label, as each of them reaches the document
    // by its own way. Taken as HTML, the tags would vanish from the plain text compared below.
    content.planner = {{{"Event", "<b>Lunch</b> & <img src=x>"}, {"printflag", "1"}}};
    TempOrganizer organizer(content);
    writeFile("markup.rpt",
              "title: <i>Plans</i>\ntable: Planner\nrecords: marked\nfield: Event = <u>Event</u>\n");
    QString problem;
    const auto prepared = printing::prepareReport(OpenedDatabase(), reportPath("markup.rpt"), problem);
    ASSERT_TRUE(prepared) << problem.toStdString();
    const auto document = prepared->wholeDocument();
    EXPECT_EQ(document->toPlainText(), "<i>Plans</i>\n<u>Event</u>: <b>Lunch</b> & <img src=x>");
}

// The default organizer has no marked journal entries. That is not an error: the report is
// prepared, and the document carries the notice under its title.
TEST_F(ReportEngine, NothingMarkedSaysSo) {
    TempOrganizer organizer;
    copyShippedReport("kestjo.rpt");
    QString problem;
    const auto prepared = printing::prepareReport(OpenedDatabase(), reportPath("kestjo.rpt"), problem);
    ASSERT_TRUE(prepared) << problem.toStdString();
    const auto document = prepared->wholeDocument();
    EXPECT_EQ(document->toPlainText(), "Journal/Diary\nThere are no marked entries to print.");
}

TEST_F(ReportEngine, MissingReportFileIsReportedNamingTheFile) {
    TempOrganizer organizer;
    RecordingToolkit::Guard recorder;
    // The report is deliberately not copied, so the path leads to no file.
    const QString missing = reportPath("kestph.rpt");
    EXPECT_FALSE(printing::run(OpenedDatabase(), missing, printing::kDestinationScreen));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].prompt,
              QStringLiteral("The report file \"%1\" cannot be used: it does not exist.").arg(missing));
    EXPECT_EQ(recorder->messages[0].style, ui::OkOnly);
    EXPECT_EQ(recorder->messages[0].title, ui::kErrorTitle);
    // A failed run must leave no empty preview window behind.
    EXPECT_TRUE(openPreviews().empty());
}

// One way for a run to fail. The fields set up the folder, the report file and the destination;
// expected is the whole message, with places for the two paths.
struct FailureCase {
    const char* name;
    bool withDatabase;
    const char* databaseBytes; // written over Kestrova.mdb when not null
    const char* reportText;
    int destination;
    const char* expected; // %1 is the report file, %2 the database file
};

// Takes its cases as parameters and so cannot build on ReportEngine, but closes previews in the
// same way.
class ReportEngineFailures : public testing::TestWithParam<FailureCase> {
protected:
    void TearDown() override { closePreviews(); }
};

TEST_P(ReportEngineFailures, AreReportedInOneErrorMessage) {
    const FailureCase& failure = GetParam();
    // Which constructor to use is known only at run time, so the organizer sits behind a pointer.
    // It stays alive until the test ends, keeping the folder in place for the steps below.
    std::unique_ptr<TempOrganizer> organizer = failure.withDatabase
                                                   ? std::make_unique<TempOrganizer>()
                                                   : std::make_unique<TempOrganizer>(TempOrganizer::Empty{});
    // Has to happen before OpenedDatabase is created, which opens the file as it finds it.
    if (failure.databaseBytes)
        writeFile("Kestrova.mdb", failure.databaseBytes);
    const QString report = writeFile("report.rpt", failure.reportText);
    const QString database = QDir::current().absoluteFilePath("Kestrova.mdb");

    RecordingToolkit::Guard recorder;
    EXPECT_FALSE(printing::run(OpenedDatabase(), report, failure.destination));
    ASSERT_EQ(recorder->messages.size(), 1u);
    // Both paths are filled in with one call, so a percent sign in the first path is not taken for
    // a place to put the second. A message without %2 simply does not show the database path.
    EXPECT_EQ(recorder->messages[0].prompt, QString::fromUtf8(failure.expected).arg(report, database));
    EXPECT_EQ(recorder->messages[0].title, ui::kErrorTitle);
    EXPECT_TRUE(openPreviews().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportEngineFailures,
    testing::Values(
        FailureCase{
            "MalformedReport", true, nullptr, "title: People\ntable: Phone\nfield: Nmae\n", 0,
            "The report file \"%1\" cannot be used: line 3: unknown field \"Nmae\" in the table Phone."},
        FailureCase{
            "NoDatabase", false, nullptr, "title: People\ntable: Phone\nfield: FName\n", 0,
            "The report file \"%1\" cannot be run: the organizer database file \"%2\" does not exist."},
        FailureCase{
            "NotADatabase", false, "this is not a database, just text",
            "title: P\ntable: Phone\nfield: FName\n", 0,
            "The report file \"%1\" cannot be run: the organizer database file \"%2\" cannot be used: it is "
            "not an organizer database file."},
        FailureCase{
            "UnknownDestination", true, nullptr, "title: People\ntable: Phone\nfield: FName\n", 7,
            "The report file \"%1\" cannot be run: 7 is not a destination (use 1 for the printer or 0 for "
            "the screen)."}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(ReportEngine, PrinterDestinationWithoutAnyPrinterIsReported) {
    // The outcome depends on the machine, so the test is skipped where a printer is set up.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a default printer; the test would print on it";
    TempOrganizer organizer(threePeopleTwoMarked());
    copyShippedReport("kestph.rpt");
    RecordingToolkit::Guard recorder;
    EXPECT_FALSE(printing::run(OpenedDatabase(), reportPath("kestph.rpt"), printing::kDestinationPrinter));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(
        recorder->messages[0].prompt,
        QStringLiteral("The report file \"%1\" cannot be printed: no printer is available. Choose Screen to "
                       "see the report; from there it can be saved as a PDF file.")
            .arg(reportPath("kestph.rpt")));
}

TEST_F(ReportEngine, ScreenDestinationOpensAPreviewThatSavesAPdf) {
    TempOrganizer organizer(threePeopleTwoMarked());
    copyShippedReport("kestph.rpt");
    RecordingToolkit::Guard recorder;
    // True means that the preview was opened, not that its pages are ready.
    ASSERT_TRUE(printing::run(OpenedDatabase(), reportPath("kestph.rpt"), printing::kDestinationScreen));
    EXPECT_TRUE(recorder->messages.empty());

    const auto previews = openPreviews();
    ASSERT_EQ(previews.size(), 1u);
    printing::ReportPreview* preview = previews.front();
    EXPECT_EQ(preview->windowTitle(), "Kestrova 95 Report - Phone/Address Book");
    EXPECT_FALSE(preview->isModal());
    EXPECT_EQ(preview->previewWidget(), preview->findChild<printing::ReportPageView*>("PreviewPages"));
    ASSERT_NE(preview->findChild<QPushButton*>("SaveAsPdf"), nullptr);
    EXPECT_EQ(preview->findChild<QPushButton*>("SaveAsPdf")->text(), "Save as PDF...");
    // The pages are laid out after run() has returned; pages() and the page count are read only
    // once that has ended.
    ASSERT_TRUE(printing_test::waitUntilIdle(*preview));
    ASSERT_NE(preview->content(), nullptr);
    const QString shown = preview->content()->wholeDocument()->toPlainText();
    EXPECT_TRUE(shown.contains("First Name: Annabel"));
    EXPECT_FALSE(shown.contains("Bartholomew"));
    ASSERT_NE(preview->pages(), nullptr);
    EXPECT_TRUE(preview->pages()->complete());
    // The two marked people fit on one page.
    EXPECT_EQ(preview->previewWidget()->pageCount(), 1);

    const QString pdf = reportPath("saved.pdf");
    // The return value says only that saving has begun. The file may be read after the wait that
    // follows.
    ASSERT_TRUE(preview->saveAsPdf(pdf));
    ASSERT_TRUE(printing_test::waitUntilIdle(*preview));
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("Annabel"));
    EXPECT_FALSE(text.contains("Bartholomew"));

    // A QPointer turns null when its object is destroyed, so it can tell that closing also deletes
    // the window. The raw pointer must not be used after that.
    QPointer<printing::ReportPreview> watched(preview);
    preview->findChild<QPushButton*>("ClosePreview")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
}

TEST_F(ReportEngine, SavingWherePdfCannotBeWrittenIsReportedAndLeavesNoFile) {
    TempOrganizer organizer(threePeopleTwoMarked());
    copyShippedReport("kestph.rpt");
    ASSERT_TRUE(printing::run(OpenedDatabase(), reportPath("kestph.rpt"), printing::kDestinationScreen));
    ASSERT_EQ(openPreviews().size(), 1u);
    printing::ReportPreview* preview = openPreviews().front();
    ASSERT_TRUE(printing_test::waitUntilIdle(*preview));
    // Created once the preview is ready, so it holds only messages from saving.
    RecordingToolkit::Guard recorder;
    const QString target = reportPath("no-such-folder/saved.pdf");
    // The spy must be listening before the save starts, or the signal could be missed.
    QSignalSpy saved(preview, &printing::ReportPreview::pdfSaved);
    // Saving starts even though the folder does not exist. The failure arrives later, as false in
    // the pdfSaved signal and as one message.
    ASSERT_TRUE(preview->saveAsPdf(target));
    ASSERT_TRUE(printing_test::waitUntilIdle(*preview));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_FALSE(saved[0][0].toBool());
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].prompt,
              QStringLiteral("The PDF file \"%1\" cannot be written.").arg(target));
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(ReportEngine, PdfReplacesAnExistingFileWhole) {
    TempOrganizer organizer(threePeopleTwoMarked());
    copyShippedReport("kestph.rpt");
    // The older file is what the save must replace; its text does not begin like a PDF.
    const QString pdf = writeFile("people.pdf", "an older file");
    QString problem;
    ASSERT_TRUE(printing::renderReportToPdf(OpenedDatabase(), reportPath("kestph.rpt"), pdf, problem))
        << problem.toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
    // The exact list, hidden files included, shows that no working file is left beside the PDF.
    // Sorting is case-sensitive, which puts the capital K first.
    EXPECT_EQ(QDir::current().entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"Kestrova.mdb", "kestph.rpt", "people.pdf"}));
}

} // namespace
