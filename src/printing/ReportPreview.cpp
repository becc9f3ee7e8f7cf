#include "printing/ReportPreview.h"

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
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <climits>

namespace printing {

ReportPreview::ReportPreview(std::shared_ptr<const ReportContent> content, const QString& reportFilePath,
                             const PageGeometry& geometry, QWidget* parent)
    : QWidget(parent, Qt::Window), content_(std::move(content)), reportFilePath_(reportFilePath),
      geometry_(geometry) {
    setObjectName(QStringLiteral("ReportPreview"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Kestrova 95 Report - ") + content_->title());

    view_ = new ReportPageView(this);
    view_->setObjectName(QStringLiteral("PreviewPages"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("PreviewStatus"));
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("PreviewProgress"));
    progress_->setTextVisible(false);
    stop_ = new QPushButton(QStringLiteral("S&top"), this);
    stop_->setObjectName(QStringLiteral("PreviewStop"));
    connect(stop_, &QPushButton::clicked, this, &ReportPreview::stop);
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &ReportPreview::stop);

    save_ = new QPushButton(QStringLiteral("Save as PDF..."), this);
    save_->setObjectName(QStringLiteral("SaveAsPdf"));
    connect(save_, &QPushButton::clicked, this, &ReportPreview::chooseFileAndSave);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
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
    resize(640, 760);

    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(50);
    connect(progressTimer_, &QTimer::timeout, this, &ReportPreview::showProgress);
    // The program may end while the work runs; it is stopped before anything it uses goes.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] {
            job_.reset();
            endWork();
        });

    startWork(static_cast<long>(content_->recordCount()), QStringLiteral("Laying out the pages"));
    job_ = ui::runThenCallback(
        this,
        [content = content_, geometry = geometry_, done = done_](std::stop_token stop) {
            return ReportPages::layOut(content, geometry, Pagination::KeepRecordsWhole, stop, done.get());
        },
        [this](ui::JobResult<ReportPages> result) { showPages(std::move(result)); });
}

ReportPreview::~ReportPreview() {
    job_.reset();
}

void ReportPreview::startWork(long total, const QString& doing) {
    done_->store(0);
    total_ = total;
    doing_ = doing;
    save_->setEnabled(false);
    progress_->setRange(0, static_cast<int>(std::min<long>(std::max<long>(total, 1), INT_MAX)));
    progress_->setValue(0);
    progress_->show();
    stop_->show();
    status_->setText(doing_ + QStringLiteral("..."));
    progressTimer_->start();
}

void ReportPreview::endWork() {
    progressTimer_->stop();
    progress_->hide();
    stop_->hide();
    save_->setEnabled(pages_ && pages_->complete());
}

void ReportPreview::showProgress() {
    const long done = std::min(done_->load(std::memory_order_relaxed), total_);
    progress_->setValue(static_cast<int>(std::min<long>(done, INT_MAX)));
    status_->setText(QStringLiteral("%1... %2 of %3").arg(doing_).arg(done).arg(total_));
}

void ReportPreview::showPages(ui::JobResult<ReportPages> result) {
    job_ = ui::JobHandle();
    if (!result.succeeded()) {
        endWork();
        status_->setText(QStringLiteral("The pages could not be laid out: %1.")
                             .arg(QString::fromStdString(result.failure)));
        emit pagesReady();
        return;
    }
    pages_ = std::make_shared<const ReportPages>(std::move(*result.value));
    view_->setPages(pages_);
    endWork();
    const int pageCount = pages_->pageCount();
    if (pages_->complete())
        status_->setText(pageCount == 1 ? QStringLiteral("1 page")
                                        : QStringLiteral("%1 pages").arg(pageCount));
    else
        status_->setText(QStringLiteral("Stopped: %1 of %2 entries on %3 pages shown.")
                             .arg(pages_->recordsLaidOut())
                             .arg(content_->recordCount())
                             .arg(pageCount));
    emit pagesReady();
}

void ReportPreview::stop() {
    if (job_.holdsJob())
        job_.stop();
}

bool ReportPreview::saveAsPdf(const QString& pdfPath) {
    if (job_.holdsJob() || !pages_ || !pages_->complete())
        return false;
    startWork(pages_->pageCount(), QStringLiteral("Saving the pages"));
    job_ = ui::runThenCallback(
        this,
        [pages = pages_, pdfPath, done = done_](std::stop_token stop) {
            QString problem;
            const bool written = writeReportPdf(*pages, pdfPath, problem, stop, done.get());
            return std::pair(written, problem);
        },
        [this](ui::JobResult<std::pair<bool, QString>> result) { endSave(std::move(result)); });
    return true;
}

void ReportPreview::endSave(ui::JobResult<std::pair<bool, QString>> result) {
    job_ = ui::JobHandle();
    endWork();
    const bool written = result.succeeded() && result.value->first;
    QString problem = result.succeeded() ? result.value->second : QString::fromStdString(result.failure);
    status_->setText(written             ? QStringLiteral("Saved.")
                     : problem.isEmpty() ? QStringLiteral("Saving stopped: no file was written.")
                                         : QString());
    if (!problem.isEmpty())
        ui::msgBox(problem, ui::OkOnly, ui::kErrorTitle);
    emit pdfSaved(written);
}

void ReportPreview::chooseFileAndSave() {
    const QString suggested =
        QDir::current().filePath(QFileInfo(reportFilePath_).completeBaseName() + QStringLiteral(".pdf"));
    QFileDialog dialog(this, QStringLiteral("Save Report as PDF"), suggested,
                       QStringLiteral("PDF files (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString chosen = dialog.selectedFiles().constFirst();
    saveAsPdf(chosen);
}

} // namespace printing
