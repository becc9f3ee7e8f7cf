/*
 * Prints a report from a progress window: one job reads the records, lays them out for the
 * printer's own page and resolution, and prints them, giving up between steps once stopped. The
 * worker reports through the counters in progress_, which a timer in the window shows. Its bool
 * comes back to end, which tells of a failure, emits ended and closes the window. Cancelling,
 * closing and finishing all lead to closeEvent, which lets the job go before the window is
 * deleted.
 */
#include "printing/ReportPrinting.h"

#include "printing/ReportEngine.h"
#include "printing/ReportPages.h"
#include "ui/Toolkit.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTimer>
#include <climits>

namespace printing {

// The printer's name is kept here because the printer itself moves into the job, and end needs the
// name for its message.
ReportPrinting::ReportPrinting(ReportSource source, std::unique_ptr<QPrinter> printer,
                               const QString& reportFilePath, QWidget* parent)
    : QProgressDialog(parent, Qt::Window), reportFilePath_(reportFilePath),
      printerName_(printer->printerName()) {
    setObjectName(QStringLiteral("ReportPrinting"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowModality(Qt::NonModal);
    setWindowTitle(QCoreApplication::translate("printing::ReportPrinting", "Kestrova 95 Printing - ") +
                   QString::fromStdString(source.definition.title));
    setLabelText(QCoreApplication::translate("printing::ReportPrinting", "Printing \"%1\"...")
                     .arg(QString::fromStdString(source.definition.title)));
    setCancelButtonText(QCoreApplication::translate("printing::ReportPrinting", "S&top"));
    // By default the dialog resets and hides when its value reaches the maximum, which would
    // happen at the end of the layout, with the pages still to print.
    setAutoClose(false);
    setAutoReset(false);
    setMinimumDuration(0);
    setRange(0, 0);
    connect(this, &QProgressDialog::canceled, this, &QWidget::close);
    auto* timer = new QTimer(this);
    timer->setInterval(50);
    connect(timer, &QTimer::timeout, this, &ReportPrinting::showProgress);
    timer->start();
    // The program may end while the work runs; it is stopped before anything it uses goes.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] { job_.reset(); });

    // The printer goes to the worker, which alone uses it from now on.
    job_ = ui::runThenCallback(
        this,
        [source = std::move(source), printer = std::shared_ptr<QPrinter>(std::move(printer)),
         progress = progress_](std::stop_token stop) {
            bool stopped = false;
            auto content = readReportContent(source, stop, stopped);
            // Unlike the preview, which shows what it has, a stopped read ends the job, so a
            // partial report does not go to the printer.
            if (stopped)
                return false;
            progress->total.store(static_cast<long>(content->recordCount()));
            progress->stage.store(ReportProgress::Stage::LayingOut);
            // The geometry comes from the printer itself, since print needs a device with the same
            // printable part and resolution as the pages.
            const ReportPages pages =
                ReportPages::layOut(content, {printer->pageLayout(), printer->resolution()},
                                    Pagination::KeepRecordsWhole, stop, &progress->done);
            // After a stop layOut still returns pages, only fewer, so the stop has to be checked
            // before printing.
            if (stop.stop_requested())
                return false;
            // Reset before the new total is set: with done still at 300 records and a total of 12
            // pages, showProgress would cap it to 12 and show a full bar.
            progress->done.store(0);
            progress->total.store(pages.pageCount());
            progress->stage.store(ReportProgress::Stage::Writing);
            return pages.print(*printer, stop, &progress->done) && printer->printerState() != QPrinter::Error;
        },
        [this](ui::JobResult<bool> result) { end(std::move(result)); });
}

// Covers a window deleted without being closed, as by its parent.
ReportPrinting::~ReportPrinting() {
    job_.reset();
}

void ReportPrinting::showProgress() {
    const ReportProgress::Stage stage = progress_->stage.load();
    const long total = progress_->total.load();
    if (stage == ReportProgress::Stage::Reading || total == 0)
        return;
    setLabelText(stage == ReportProgress::Stage::Writing
                     ? QCoreApplication::translate("printing::ReportPrinting", "Printing the pages...")
                     : QCoreApplication::translate("printing::ReportPrinting", "Laying out the pages..."));
    setRange(0, static_cast<int>(std::min<long>(total, INT_MAX)));
    setValue(static_cast<int>(std::min(progress_->done.load(), total)));
}

void ReportPrinting::end(ui::JobResult<bool> result) {
    const bool printed = result.succeeded() && *result.value;
    // Let go before the message and the signal, so busy() is false for the slots of ended.
    job_ = ui::JobHandle();
    // A job that threw is told as a report that cannot be run, and a plain false as a printer
    // failure, unless the user cancelled: then nothing is said.
    if (!result.succeeded())
        ui::msgBox(cannotBeRunMessage(reportFilePath_, QString::fromStdString(result.failure)), ui::OkOnly,
                   ui::kErrorTitle);
    else if (!printed && !wasCanceled())
        ui::msgBox(
            QCoreApplication::translate("printing::ReportPrinting",
                                        "The report file \"%1\" could not be printed on the printer \"%2\".")
                .arg(reportFilePath_, printerName_),
            ui::OkOnly, ui::kErrorTitle);
    emit ended(printed);
    close();
}

void ReportPrinting::closeEvent(QCloseEvent* event) {
    // Stopped before the window goes: the print job is cancelled, not sent half made.
    job_.reset();
    QProgressDialog::closeEvent(event);
}

} // namespace printing
