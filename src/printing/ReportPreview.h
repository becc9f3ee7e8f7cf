#pragma once

#include "printing/ReportDocument.h"
#include "printing/ReportPages.h"
#include "ui/RunThenCallback.h"

#include <QString>
#include <QWidget>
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
    // Reads the source's records and lays out their pages beside the window's thread.
    ReportPreview(ReportSource source, const QString& reportFilePath, const PageGeometry& geometry,
                  QWidget* parent = nullptr);
    ~ReportPreview() override;

    // The report's content; null while its records are being read.
    const ReportContent* content() const { return pages_ ? &pages_->content() : nullptr; }
    const QString& reportFilePath() const { return reportFilePath_; }
    ReportPageView* previewWidget() const { return view_; }
    // The pages shown; null while they are being laid out.
    const ReportPages* pages() const { return pages_.get(); }
    // Whether the pages shown hold the whole report (not after a stop).
    bool wholeReport() const { return pages_ && !stopped_ && pages_->complete(); }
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
    // The pages of the records read, and whether a stop cut the read short.
    struct Laidout {
        ReportPages pages;
        bool readStopped = false;
    };
    void showPages(ui::JobResult<Laidout> result);
    void endSave(ui::JobResult<std::pair<bool, QString>> result);
    void startWork(ReportProgress::Stage stage, long total);
    void endWork();
    void showProgress();

    QString reportFilePath_;
    PageGeometry geometry_;
    std::shared_ptr<const ReportPages> pages_;
    ReportPageView* view_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* save_ = nullptr;
    QTimer* progressTimer_ = nullptr;
    bool stopped_ = false;
    std::shared_ptr<ReportProgress> work_ = std::make_shared<ReportProgress>();
    // Last, so it is let go (the work stopped and waited for) before anything else goes.
    ui::JobHandle job_;
};

} // namespace printing
