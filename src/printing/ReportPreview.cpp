#include "printing/ReportPreview.h"

#include "printing/ReportDocument.h"
#include "ui/Toolkit.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace printing {

ReportPreview::ReportPreview(std::unique_ptr<QTextDocument> document, const QString& reportFilePath,
                             QWidget* parent)
    : QWidget(parent, Qt::Window), document_(std::move(document)), reportFilePath_(reportFilePath) {
    setObjectName(QStringLiteral("ReportPreview"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(tr("Kestrova 95 Report - ") + document_->metaInformation(QTextDocument::DocumentTitle));

    printer_.setDocName(document_->metaInformation(QTextDocument::DocumentTitle));
    preview_ = new QPrintPreviewWidget(&printer_, this);
    preview_->setObjectName(QStringLiteral("PreviewPages"));
    preview_->fitToWidth();
    connect(preview_, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { printDocument(*document_, *printer); });

    auto* save = new QPushButton(tr("Save as PDF..."), this);
    save->setObjectName(QStringLiteral("SaveAsPdf"));
    connect(save, &QPushButton::clicked, this, &ReportPreview::chooseFileAndSave);
    auto* close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("ClosePreview"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(preview_, 1);
    layout->addLayout(buttons);
    resize(640, 760);
}

ReportPreview::~ReportPreview() {
    // The pages refer to the printer and the document, so they go first.
    delete preview_;
}

bool ReportPreview::saveAsPdf(const QString& pdfPath) {
    QString problem;
    if (writeDocumentPdf(*document_, pdfPath, problem))
        return true;
    ui::msgBox(problem, ui::OkOnly, ui::kErrorTitle);
    return false;
}

void ReportPreview::chooseFileAndSave() {
    const QString suggested =
        QDir::current().filePath(QFileInfo(reportFilePath_).completeBaseName() + QStringLiteral(".pdf"));
    QFileDialog dialog(this, tr("Save Report as PDF"), suggested, tr("PDF files (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString chosen = dialog.selectedFiles().constFirst();
    saveAsPdf(chosen);
}

} // namespace printing
