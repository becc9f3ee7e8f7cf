/*
 * Shows a report in a window and saves it as a PDF, with each piece of work run as a job whose
 * result comes back to a callback. The constructor starts the read and layout at once and
 * showPages takes the result; only a whole report then lets saveAsPdf start the second job, which
 * endSave finishes. While a job runs, the window follows it through the counters in work_, polled
 * by a timer. startWork goes before each job and endWork after it, so the bar, Stop and Save agree
 * with whether one is running.
 */
#include "printing/ReportPreview.h"

#include "printing/ReportEngine.h"
#include "printing/ReportPageView.h"
#include "ui/Toolkit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <climits>

namespace printing {
namespace {

// Writing breaks out to the last return, so every path gives a text; with no default label, a
// compiler can still warn when a new stage has no case.
QString stageText(ReportProgress::Stage stage) {
    switch (stage) {
    case ReportProgress::Stage::Reading:
        return QCoreApplication::translate("printing::ReportPreview", "Reading the entries");
    case ReportProgress::Stage::LayingOut:
        return QCoreApplication::translate("printing::ReportPreview", "Laying out the pages");
    case ReportProgress::Stage::Writing:
        break;
    }
    return QCoreApplication::translate("printing::ReportPreview", "Saving the pages");
}

} // namespace

ReportPreview::ReportPreview(ReportSource source, const QString& reportFilePath, const PageGeometry& geometry,
                             QWidget* parent)
    : QWidget(parent, Qt::Window), reportFilePath_(reportFilePath), geometry_(geometry) {
    setObjectName(QStringLiteral("ReportPreview"));
    // The window must be made with new, and a pointer to it is not to be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QCoreApplication::translate("printing::ReportPreview", "Kestrova 95 Report - ") +
                   QString::fromStdString(source.definition.title));

    view_ = new ReportPageView(this);
    view_->setObjectName(QStringLiteral("PreviewPages"));
    view_->setAccessibleName(QCoreApplication::translate("printing::ReportPreview", "Report pages"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("PreviewStatus"));
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("PreviewProgress"));
    progress_->setTextVisible(false);
    progress_->setAccessibleName(QCoreApplication::translate("printing::ReportPreview", "Progress"));
    stop_ = new QPushButton(QCoreApplication::translate("printing::ReportPreview", "S&top"), this);
    stop_->setObjectName(QStringLiteral("PreviewStop"));
    connect(stop_, &QPushButton::clicked, this, &ReportPreview::stop);
    // With no job held, stop does nothing, so Esc leaves an idle window open.
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &ReportPreview::stop);

    save_ = new QPushButton(QCoreApplication::translate("printing::ReportPreview", "Save as PDF..."), this);
    save_->setObjectName(QStringLiteral("SaveAsPdf"));
    connect(save_, &QPushButton::clicked, this, &ReportPreview::chooseFileAndSave);
    auto* close = new QPushButton(QCoreApplication::translate("printing::ReportPreview", "Close"), this);
    close->setObjectName(QStringLiteral("ClosePreview"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(status_, 1);
    buttons->addWidget(progress_);
    buttons->addWidget(stop_);
    buttons->addWidget(save_);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addLayout(buttons);
    // No taller than the screen, so the buttons stay in reach at any scale.
    QSize size(640, 760);
    // With 1366 by 768 available, the bound is 1229 by 691, so the window opens at 640 by 691.
    if (const QScreen* shown = screen())
        size = size.boundedTo(shown->availableGeometry().size() * 0.9);
    resize(size);

    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(50);
    connect(progressTimer_, &QTimer::timeout, this, &ReportPreview::showProgress);
    // The program may end while the work runs; it is stopped before anything it uses goes.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] {
            // The window may outlive this moment, so the timer and the bar are put to rest along
            // with the job.
            job_.reset();
            endWork();
        });

    // The counters are reset before the job starts: the worker writes them too, and a later reset
    // could wipe out its total and stage.
    startWork(ReportProgress::Stage::Reading, 0);
    // The worker gets the source itself, a copy of the geometry and a share of the counters, so it
    // reads no member of the window. The title was taken from the source above, before this move.
    job_ = ui::runThenCallback(
        this,
        [source = std::move(source), geometry = geometry_, work = work_](std::stop_token stop) {
            bool readStopped = false;
            auto content = readReportContent(source, stop, readStopped);
            // showProgress loads the stage first and the total second, so once it sees LayingOut
            // it also gets this count.
            work->total.store(static_cast<long>(content->recordCount()));
            work->stage.store(ReportProgress::Stage::LayingOut);
            // A stopped read still goes to layOut, with the records it got. readStopped travels
            // along because complete() compares only with the records read: a read cut off after 1
            // of 500, with that one laid out, would pass as 1 == 1.
            return Laidout{
                ReportPages::layOut(content, geometry, Pagination::KeepRecordsWhole, stop, &work->done),
                readStopped};
        },
        [this](ui::JobResult<Laidout> result) { showPages(std::move(result)); });
}

ReportPreview::~ReportPreview() {
    job_.reset();
}

void ReportPreview::startWork(ReportProgress::Stage stage, long total) {
    work_->done.store(0);
    work_->total.store(total);
    work_->stage.store(stage);
    save_->setEnabled(false);
    // A range from 0 to 0 makes Qt show a busy bar, which stays until showProgress has a total to
    // set.
    progress_->setRange(0, 0);
    progress_->show();
    stop_->show();
    status_->setText(stageText(stage) + QStringLiteral("..."));
    progressTimer_->start();
}

// Save comes back only for a whole report, so showPages has to set stopped_ and pages_ before
// calling this. After a failed read pages_ is null and Save stays disabled; after a stopped save
// the pages are still whole and it can be tried again.
void ReportPreview::endWork() {
    progressTimer_->stop();
    progress_->hide();
    stop_->hide();
    save_->setEnabled(wholeReport());
}

void ReportPreview::showProgress() {
    const ReportProgress::Stage stage = work_->stage.load();
    const long total = work_->total.load();
    if (stage == ReportProgress::Stage::Reading || total == 0)
        return; // moving to and fro while the records are read: how many is not known yet
    // The count and the total are loaded separately, so the count is capped to keep the text and
    // the bar from passing the total. The bar takes int, hence the further cap at INT_MAX, while
    // the text keeps the full numbers.
    const long done = std::min(work_->done.load(std::memory_order_relaxed), total);
    progress_->setRange(0, static_cast<int>(std::min<long>(total, INT_MAX)));
    progress_->setValue(static_cast<int>(std::min<long>(done, INT_MAX)));
    status_->setText(QCoreApplication::translate("printing::ReportPreview", "%1... %2 of %3")
                         .arg(stageText(stage))
                         .arg(done)
                         .arg(total));
}

void ReportPreview::showPages(ui::JobResult<Laidout> result) {
    // Let go first, so busy() is already false in the slots of pagesReady and one of them can call
    // saveAsPdf at once.
    job_ = ui::JobHandle();
    if (!result.succeeded()) {
        endWork();
        // The records could not be read (the words name the file): said as any failed run is.
        const QString problem = cannotBeRunMessage(reportFilePath_, QString::fromStdString(result.failure));
        status_->setText(problem);
        // Emitted after a failed read as well, with pages() still null, so a slot has to check for
        // that.
        emit pagesReady();
        ui::msgBox(problem, ui::OkOnly, ui::kErrorTitle);
        return;
    }
    stopped_ = result.value->readStopped;
    // Const and shared: the same pages go to the view here and to a save job later, whose own
    // share keeps them alive while it writes.
    pages_ = std::make_shared<const ReportPages>(std::move(result.value->pages));
    view_->setPages(pages_);
    endWork();
    const int pageCount = pages_->pageCount();
    const QString onPages =
        pageCount == 1 ? QCoreApplication::translate("printing::ReportPreview", "1 page")
                       : QCoreApplication::translate("printing::ReportPreview", "%1 pages").arg(pageCount);
    // A stop after 120 records on 9 pages reads "Stopped: the first 120 entries, on 9 pages, are
    // shown."
    if (wholeReport())
        status_->setText(onPages);
    else
        status_->setText(QCoreApplication::translate("printing::ReportPreview",
                                                     "Stopped: the first %1 entries, on %2, are shown.")
                             .arg(pages_->recordsLaidOut())
                             .arg(onPages));
    emit pagesReady();
}

// Only asks the worker to stop and keeps job_, so the partial result still arrives in showPages or
// endSave.
void ReportPreview::stop() {
    if (job_.holdsJob())
        job_.stop();
}

bool ReportPreview::saveAsPdf(const QString& pdfPath) {
    // wholeReport() also rules out a null pages_, which the lines below dereference.
    if (job_.holdsJob() || !wholeReport())
        return false;
    startWork(ReportProgress::Stage::Writing, pages_->pageCount());
    job_ = ui::runThenCallback(
        this,
        [pages = pages_, pdfPath, work = work_](std::stop_token stop) {
            QString problem;
            const bool written = writeReportPdf(*pages, pdfPath, problem, stop, &work->done);
            return std::pair(written, problem);
        },
        [this](ui::JobResult<std::pair<bool, QString>> result) { endSave(std::move(result)); });
    return true;
}

// Tells the ends apart by the problem text: none after a write that succeeded, none but written
// false after a stop, and otherwise a text that goes to the message box while the status is
// cleared. A job that failed outright brings its text in result.failure instead.
void ReportPreview::endSave(ui::JobResult<std::pair<bool, QString>> result) {
    job_ = ui::JobHandle();
    endWork();
    const bool written = result.succeeded() && result.value->first;
    QString problem = result.succeeded() ? result.value->second : QString::fromStdString(result.failure);
    status_->setText(written             ? QCoreApplication::translate("printing::ReportPreview", "Saved.")
                     : problem.isEmpty() ? QCoreApplication::translate("printing::ReportPreview",
                                                                       "Saving stopped: no file was written.")
                                         : QString());
    if (!problem.isEmpty())
        ui::msgBox(problem, ui::OkOnly, ui::kErrorTitle);
    emit pdfSaved(written);
}

void ReportPreview::chooseFileAndSave() {
    // Suggests the current directory, not the report's own, and drops only the last suffix:
    // "phone.list.rpt" becomes "phone.list.pdf".
    const QString suggested =
        QDir::current().filePath(QFileInfo(reportFilePath_).completeBaseName() + QStringLiteral(".pdf"));
    QFileDialog dialog(this, QCoreApplication::translate("printing::ReportPreview", "Save Report as PDF"),
                       suggested,
                       QCoreApplication::translate("printing::ReportPreview", "PDF files (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added when the name typed has no suffix: "june" is saved as "june.pdf".
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString chosen = dialog.selectedFiles().constFirst();
    saveAsPdf(chosen);
}

} // namespace printing
