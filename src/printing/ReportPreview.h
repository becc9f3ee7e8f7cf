#pragma once

#include "printing/ReportDocument.h"
#include "printing/ReportPages.h"
#include "ui/RunThenCallback.h"

#include <QString>
#include <QWidget>
#include <atomic>
#include <memory>
#include <utility>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace printing {

class ReportPageView;

// The screen destination of a report: a window, not modal, showing the report's pages as they would be
// printed, with a button that saves them as a PDF file. The pages are laid out, and saved, off the
// window's thread, with a progress bar and Stop (or Esc) in the window meanwhile; a stopped layout shows
// the pages of the records laid out so far and says so, and a stopped save writes no file. It deletes
// itself when closed, which stops its work first, and does not keep the program running on its own.
class ReportPreview : public QWidget {
    Q_OBJECT
public:
    ReportPreview(std::shared_ptr<const ReportContent> content, const QString& reportFilePath,
                  const PageGeometry& geometry, QWidget* parent = nullptr);
    ~ReportPreview() override;

    const ReportContent& content() const { return *content_; }
    const QString& reportFilePath() const { return reportFilePath_; }
    ReportPageView* previewWidget() const { return view_; }
    // The pages shown; null while they are being laid out.
    const ReportPages* pages() const { return pages_.get(); }
    // Whether the layout or a save is running.
    bool busy() const { return job_.holdsJob(); }

    // Starts writing the report shown to a PDF file; its end is told by pdfSaved, a failure also in an
    // error message. False, doing nothing, while the work runs or when the pages are not all laid out.
    bool saveAsPdf(const QString& pdfPath);
    // Stops the layout or the save that runs.
    void stop();

signals:
    // The layout ended, with every record or, after Stop, the records laid out so far.
    void pagesReady();
    // A save ended: written, or stopped or failed with nothing written.
    void pdfSaved(bool written);

private:
    // Asks for the PDF file's name, then saves; nothing happens when the user cancels.
    void chooseFileAndSave();
    void showPages(ui::JobResult<ReportPages> result);
    void endSave(ui::JobResult<std::pair<bool, QString>> result);
    void startWork(long total, const QString& doing);
    void endWork();
    void showProgress();

    std::shared_ptr<const ReportContent> content_;
    QString reportFilePath_;
    PageGeometry geometry_;
    std::shared_ptr<const ReportPages> pages_;
    ReportPageView* view_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* save_ = nullptr;
    QTimer* progressTimer_ = nullptr;
    QString doing_;
    long total_ = 0;
    std::shared_ptr<std::atomic<long>> done_ = std::make_shared<std::atomic<long>>(0);
    // Last, so it is let go (the work stopped and waited for) before anything else goes.
    ui::JobHandle job_;
};

} // namespace printing
