#pragma once

#include "printing/ReportDocument.h"

#include <QPageLayout>
#include <QSizeF>
#include <atomic>
#include <cstddef>
#include <memory>
#include <stop_token>
#include <utility>
#include <vector>

class QPainter;
class QPagedPaintDevice;
class QTextDocument;

namespace printing {

// The pages a report is laid out on: the page with its margins, and the dots an inch of the device. Plain
// data, so a layout on another thread gets a copy.
struct PageGeometry {
    QPageLayout layout;
    int dotsPerInch = 1200;

    // The printable part of a page, in dots.
    QSizeF page() const { return QSizeF(layout.paintRectPixels(dotsPerInch).size()); }
};

// The page layout reports are printed with when no printer says otherwise: the default page of the
// system, with the margins QTextDocument::print gives a page that has none.
QPageLayout defaultReportPageLayout();

// How a report is laid out on pages: every record kept on one page where it fits, or as the text flows (in
// one document, to compare with: for a few pages only).
enum class Pagination { KeepRecordsWhole, AsTheTextFlows };

// A report laid out on pages. The records are laid out top to bottom in short documents of about a page
// each, so the work grows with the number of records and no document's coordinates grow past a few pages:
// a record that would run over the foot of its page (or a row of a list that would begin a page without
// the labels) starts the next page instead, with the list's labels above it; a record taller than a page
// runs over as many pages as it needs. The title stands on the first page, the page number at the foot of
// each. Read-only once made: any thread may draw from it.
class ReportPages {
public:
    // Lays out content on pages. recordsDone, when given, counts the records laid out as they go. A stop
    // ends the work after the record being laid out: the pages then hold the records laid out so far.
    static ReportPages layOut(std::shared_ptr<const ReportContent> content, const PageGeometry& geometry,
                              Pagination pagination = Pagination::KeepRecordsWhole, std::stop_token stop = {},
                              std::atomic<long>* recordsDone = nullptr);

    int pageCount() const { return pageCount_; }
    // Whether every record was laid out (false after a stop).
    bool complete() const { return recordPages_.size() == content_->recordCount(); }
    std::size_t recordsLaidOut() const { return recordPages_.size(); }
    const ReportContent& content() const { return *content_; }
    const PageGeometry& geometry() const { return geometry_; }
    // The first and last page (from 0) of each record laid out, in order.
    const std::vector<std::pair<int, int>>& recordPages() const { return recordPages_; }

    // Paints a page (from 0) with its page number on a painter whose coordinates are the page's printable
    // part in the geometry's dots.
    void drawPage(QPainter& painter, int page) const;

    // Prints every page on a device whose printable part and resolution are the geometry's, counting the
    // pages in pagesDone; a stop ends it after the page being printed. False when the device cannot be
    // painted on or the work was stopped.
    bool print(QPagedPaintDevice& device, std::stop_token stop = {},
               std::atomic<long>* pagesDone = nullptr) const;

private:
    // Records [first, last) laid out in one document, which takes pages [firstPage, firstPage + pages).
    struct Group {
        std::size_t first = 0;
        std::size_t last = 0;
        bool withTitle = false;
        int firstPage = 0;
        int pages = 1;
    };
    class Document;

    ReportPages(std::shared_ptr<const ReportContent> content, const PageGeometry& geometry);
    const Group& groupOfPage(int page) const;
    void drawPageOf(QPainter& painter, const Document& document, const Group& group, int page) const;

    std::shared_ptr<const ReportContent> content_;
    PageGeometry geometry_;
    std::vector<Group> groups_;
    std::vector<std::pair<int, int>> recordPages_;
    int pageCount_ = 0;
};

// How far the work on a report has come: written by the worker as it goes, read by the window that shows
// it. The total is set before the stage moves on to the step it counts.
struct ReportProgress {
    enum class Stage { Reading, LayingOut, Writing };
    std::atomic<Stage> stage{Stage::Reading};
    // The records to lay out, then the pages to save or print.
    std::atomic<long> total{0};
    std::atomic<long> done{0};
};

// Writes laid-out pages to a PDF file at their resolution. An existing file is replaced only by a new one
// written whole; a stop or a failure leaves nothing behind. False, with the problem for the user (empty
// after a stop), when the file was not written.
bool writeReportPdf(const ReportPages& pages, const QString& pdfPath, QString& problem,
                    std::stop_token stop = {}, std::atomic<long>* pagesDone = nullptr);

} // namespace printing
