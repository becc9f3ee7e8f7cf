// The preview's work beside the window's thread: the pages of many records laid out and saved, Stop, and
// the windows and the database going while the work runs.
#include "PrintingTestSupport.h"
#include "printing/KestrovaPrint.h"
#include "printing/ReportEngine.h"
#include "printing/ReportPageView.h"
#include "printing/ReportPreview.h"
#include "printing/ReportPrinting.h"
#include "support/RecordingToolkit.h"
#include "support/TempOrganizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using printing::ReportPreview;
using printing_test::copyShippedReport;
using printing_test::OpenedDatabase;
using printing_test::openPreviews;
using printing_test::waitUntilIdle;
using testing_support::RecordingToolkit;
using testing_support::TempOrganizer;

// Enough marked people that their pages take a good while to lay out and to save.
constexpr int kPeople = 2000;

// The number in each name makes a person recognisable: with 2000 people the last is Person1999
// Family1999. All are marked, so each of them has to appear in the report.
store::NewDatabase markedPeople(int people) {
    store::NewDatabase content;
    for (int i = 0; i < people; ++i)
        content.phone.push_back({{"FName", "Person" + std::to_string(i)},
                                 {"LName", "Family" + std::to_string(i)},
                                 {"HCity", "Oslo"},
                                 {"HNotes", "Met at the reunion.\nCalls after six."},
                                 {"printflag", "1"}});
    return content;
}

// Holds the organizer as a member, so the folder is filled before a test begins and is still there
// in TearDown. Fixtures built on this one pass another number of people to the constructor.
class ReportWork : public testing::Test {
protected:
    explicit ReportWork(int people = kPeople) : organizer_(markedPeople(people)) {
        // Needs the folder of organizer_, which the initializer list has already created.
        copyShippedReport("kestph.rpt");
    }
    void TearDown() override {
        printing_test::closePreviews();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString reportPath() const { return QDir::current().absoluteFilePath("kestph.rpt"); }

    // A preview of the marked people, its pages being laid out.
    ReportPreview* startPreview() {
        // The temporary OpenedDatabase is gone when this statement ends, while the layout
        // continues. Whatever the layout needs must therefore have been read during run().
        EXPECT_TRUE(printing::run(OpenedDatabase(), reportPath(), printing::kDestinationScreen));
        const auto previews = openPreviews();
        EXPECT_EQ(previews.size(), 1u);
        return previews.empty() ? nullptr : previews.front();
    }

    TempOrganizer organizer_;
};

TEST_F(ReportWork, ClosingThePreviewWhileItLaysOutStopsTheWorkAndDeliversNothing) {
    ReportPreview* preview = startPreview();
    ASSERT_NE(preview, nullptr);
    // If the layout had already ended there would be nothing to interrupt, and the test would
    // prove nothing.
    ASSERT_TRUE(preview->busy());
    QPointer<ReportPreview> watched(preview);
    preview->findChild<QPushButton*>("ClosePreview")->click();
    // Deletes the window at once, while its work may still be running, instead of waiting for the
    // event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    // Whatever the worker had queued for the window is dropped.
    QTest::qWait(50);
    EXPECT_TRUE(openPreviews().empty());
}

TEST_F(ReportWork, PrintWindowAndDatabaseMayGoWhileThePreviewLaysOut) {
    auto database = std::make_unique<OpenedDatabase>();
    // Created with new and never deleted here, as the window deletes itself after closing. The
    // check on watched confirms it.
    auto* print = new printing::KestrovaPrint(*database, QDir::currentPath(), {});
    print->show();
    print->findChild<QRadioButton*>("Option5")->setChecked(true);
    // With Option5 checked this click opens a preview, which is looked up once the Print window is
    // gone.
    print->findChild<QPushButton*>("Command1")->click();
    QPointer<printing::KestrovaPrint> watched(print);
    print->close();
    // The order matters: the window is closed, the database released and the window deleted, all
    // before anything waits for the preview. The layout then has to finish with neither of them.
    database.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());

    const auto previews = openPreviews();
    ASSERT_EQ(previews.size(), 1u);
    ReportPreview* preview = previews.front();
    ASSERT_TRUE(waitUntilIdle(*preview));
    ASSERT_NE(preview->pages(), nullptr);
    EXPECT_TRUE(preview->wholeReport());
    // Each person counts as one record, so none was lost when the database went.
    EXPECT_EQ(preview->pages()->recordPages().size(), static_cast<size_t>(kPeople));
    // The last person, number 1999, is in the document, so the content is whole and not just its
    // beginning.
    EXPECT_TRUE(preview->content()->wholeDocument()->toPlainText().contains(
        QStringLiteral("Last Name: Family%1\n").arg(kPeople - 1)));
    EXPECT_EQ(preview->previewWidget()->pageCount(), preview->pages()->pageCount());
    EXPECT_TRUE(preview->findChild<QPushButton*>("SaveAsPdf")->isEnabled());
}

TEST_F(ReportWork, StopShowsThePagesOfTheRecordsLaidOutSoFarAndOffersNoSave) {
    ReportPreview* preview = startPreview();
    ASSERT_NE(preview, nullptr);
    // Attached before Stop is clicked, so that the one signal for the partial pages is caught.
    QSignalSpy ready(preview, &ReportPreview::pagesReady);
    // Clicked before any events are handled, which leaves the layout little time to reach the last
    // record.
    preview->findChild<QPushButton*>("PreviewStop")->click();
    ASSERT_TRUE(waitUntilIdle(*preview));
    ASSERT_EQ(ready.size(), 1);
    const printing::ReportPages* pages = preview->pages();
    ASSERT_NE(pages, nullptr);
    EXPECT_FALSE(preview->wholeReport());
    EXPECT_LT(pages->recordsLaidOut(), static_cast<size_t>(kPeople));
    // The records shown are a beginning of the report, each on the pages shown.
    ASSERT_EQ(pages->recordPages().size(), pages->recordsLaidOut());
    // Page numbers begin at 0, so a record's last page must be below the page count. If Stop came
    // before the first record was done, there is nothing to go through here.
    for (const auto& [first, last] : pages->recordPages())
        EXPECT_LT(last, pages->pageCount());
    EXPECT_TRUE(preview->findChild<QLabel*>("PreviewStatus")->text().startsWith("Stopped"));
    EXPECT_FALSE(preview->findChild<QPushButton*>("SaveAsPdf")->isEnabled());
    // Calling the method directly is refused as well, so a partial report cannot be saved past the
    // disabled button.
    EXPECT_FALSE(preview->saveAsPdf(QDir::current().absoluteFilePath("part.pdf")));
    EXPECT_FALSE(QFile::exists("part.pdf"));
}

TEST_F(ReportWork, StoppedSaveLeavesTheOlderFileAndNoPartOfTheNewOne) {
    ReportPreview* preview = startPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(waitUntilIdle(*preview));
    const QString pdf = printing_test::writeFile("people.pdf", "an older file");
    // Taken after the older file is written and before the save, so any file the save leaves
    // behind would make the lists differ.
    const QStringList before = QDir::current().entryList(QDir::Files | QDir::Hidden, QDir::Name);
    RecordingToolkit::Guard recorder;
    QSignalSpy saved(preview, &ReportPreview::pdfSaved);
    ASSERT_TRUE(preview->saveAsPdf(pdf));
    // Confirms that the save is still under way when stop() is called on the next line.
    EXPECT_TRUE(preview->busy());
    preview->stop();
    ASSERT_TRUE(waitUntilIdle(*preview));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_FALSE(saved[0][0].toBool());
    // A save that was stopped also gives false in pdfSaved but, unlike one that failed, shows no
    // message.
    EXPECT_TRUE(recorder->messages.empty());
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "an older file");
    EXPECT_EQ(QDir::current().entryList(QDir::Files | QDir::Hidden, QDir::Name), before);
    // The pages are still there to be saved whole.
    EXPECT_TRUE(preview->findChild<QPushButton*>("SaveAsPdf")->isEnabled());
}

// More people, so the layout and the save last long enough for the status line to be read several
// times while they run.
class ReportWorkWatched : public ReportWork {
protected:
    ReportWorkWatched() : ReportWork(kWatched) {}
    static constexpr int kWatched = 8000;
};

TEST_F(ReportWorkWatched, TheStatusCountsTheRecordsLaidOutThenThePagesSaved) {
    ReportPreview* preview = startPreview();
    ASSERT_NE(preview, nullptr);
    const auto* status = preview->findChild<QLabel*>("PreviewStatus");
    const auto* bar = preview->findChild<QProgressBar*>("PreviewProgress");
    // Matches a text such as "Laying out the pages... 250 of 8000". The dots are escaped to stand
    // for themselves, and the anchors allow nothing before or after.
    const QRegularExpression layingOut(
        QStringLiteral("^Laying out the pages\\.\\.\\. \\d+ of %1$").arg(kWatched));
    // Waiting also ends when the work does, so a status that never appears fails on the next check
    // instead of using up the full minute.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return layingOut.match(status->text()).hasMatch() || !preview->busy(); }, 60000));
    EXPECT_TRUE(layingOut.match(status->text()).hasMatch()) << status->text().toStdString();
    // While laying out, the bar runs to the number of records; during the save it runs to the
    // number of pages.
    EXPECT_EQ(bar->maximum(), kWatched);
    ASSERT_TRUE(waitUntilIdle(*preview, 120000));
    EXPECT_FALSE(bar->isVisible());

    // The page count is known only now that the layout has ended, so the second pattern cannot be
    // built earlier.
    const int pages = preview->pages()->pageCount();
    const QRegularExpression saving(QStringLiteral("^Saving the pages\\.\\.\\. \\d+ of %1$").arg(pages));
    ASSERT_TRUE(preview->saveAsPdf(QDir::current().absoluteFilePath("people.pdf")));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return saving.match(status->text()).hasMatch() || !preview->busy(); }, 60000));
    EXPECT_TRUE(saving.match(status->text()).hasMatch()) << status->text().toStdString();
    EXPECT_EQ(bar->maximum(), pages);
    ASSERT_TRUE(waitUntilIdle(*preview, 120000));
    EXPECT_EQ(status->text(), "Saved.");
}

// Printing goes through a printer that writes a file, as the system's printer would be handed the job.
class ReportPrintingWork : public ReportWork {
protected:
    explicit ReportPrintingWork(int people = kPeople) : ReportWork(people) {}

    // Reads the records while the database is open for that one statement, then hands them and the
    // printer over to a new ReportPrinting. The window deletes itself when it ends, so callers
    // keep it in a QPointer.
    printing::ReportPrinting* startPrinting(const QString& file) {
        QString problem;
        auto source = printing::prepareReportSource(OpenedDatabase(), reportPath(), problem);
        EXPECT_TRUE(source) << problem.toStdString();
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // With an output file set, the job needs no printer on the machine and can be read back as
        // a PDF.
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
        auto* printing = new printing::ReportPrinting(std::move(*source), std::move(printer), reportPath());
        printing->show();
        return printing;
    }
};

// Fewer people, as printing them all is only read back.
class ReportPrintedWhole : public ReportPrintingWork {
protected:
    ReportPrintedWhole() : ReportPrintingWork(kPrinted) {}
    static constexpr int kPrinted = 200;
};

TEST_F(ReportPrintedWhole, PrintsEveryRecordBesideTheWindowsThreadAndCloses) {
    const QString file = QDir::current().absoluteFilePath("printed.pdf");
    QPointer<printing::ReportPrinting> printing = startPrinting(file);
    QSignalSpy ended(printing.data(), &printing::ReportPrinting::ended);
    EXPECT_TRUE(printing->busy());
    // Waits for the signal and not for busy(), because the window may be deleted once it has
    // ended. The spy stays usable after that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ended.isEmpty(); }, 60000));
    EXPECT_TRUE(ended[0][0].toBool());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(printing.isNull());
    const QString text = printing_test::pdfText(file);
    EXPECT_TRUE(text.contains("Family0\n")) << text.left(200).toStdString();
    // The last person, number 199, shows that the job ran to its end.
    EXPECT_TRUE(text.contains(QStringLiteral("Family%1\n").arg(kPrinted - 1)));
}

TEST_F(ReportPrintingWork, StopCancelsThePrintJobAndDeliversNothing) {
    RecordingToolkit::Guard recorder;
    QPointer<printing::ReportPrinting> printing =
        startPrinting(QDir::current().absoluteFilePath("printed.pdf"));
    QSignalSpy ended(printing.data(), &printing::ReportPrinting::ended);
    const auto buttons = printing->findChildren<QPushButton*>();
    // Stop is the only button of this window, so it can be found without a name.
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text(), "S&top");
    buttons[0]->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(printing.isNull());
    // Gives anything the worker had already queued a chance to arrive before the checks.
    QTest::qWait(50);
    // Unlike a stopped save, which reports false, a stopped print job sends no signal at all.
    EXPECT_TRUE(ended.isEmpty());
    EXPECT_TRUE(recorder->messages.empty());
}

} // namespace
