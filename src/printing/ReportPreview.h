#pragma once

#include <QPrinter>
#include <QString>
#include <QTextDocument>
#include <QWidget>
#include <memory>

class QPrintPreviewWidget;
class QPushButton;

namespace printing {

// The screen destination of a report: a window, not modal, showing the report's pages as they would be
// printed, with a button that saves them as a PDF file. It deletes itself when closed and does not keep
// the program running on its own.
class ReportPreview : public QWidget {
    Q_OBJECT
public:
    ReportPreview(std::unique_ptr<QTextDocument> document, const QString& reportFilePath,
                  QWidget* parent = nullptr);
    ~ReportPreview() override;

    const QTextDocument& document() const { return *document_; }
    const QString& reportFilePath() const { return reportFilePath_; }
    QPrintPreviewWidget* previewWidget() const { return preview_; }

    // Writes the report shown to a PDF file; a failure is shown in an error message.
    bool saveAsPdf(const QString& pdfPath);

private:
    // Asks for the PDF file's name, then saves; nothing happens when the user cancels.
    void chooseFileAndSave();

    std::unique_ptr<QTextDocument> document_;
    QString reportFilePath_;
    QPrinter printer_;
    QPrintPreviewWidget* preview_ = nullptr;
};

} // namespace printing
