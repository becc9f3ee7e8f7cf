#include "printing/ReportPages.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <algorithm>
#include <cstdio>

namespace printing {
namespace {

// The page margins of a printed report, in centimetres; the page number stands in the foot margin.
constexpr qreal kMarginCm = 2.0;
constexpr qreal kPageNumberPointSize = 8;

// Answers a layout's questions about a device of the report's resolution; nothing paints on it, so the
// documents of a report can be laid out on any thread.
class ResolutionDevice : public QPaintDevice {
public:
    explicit ResolutionDevice(int dotsPerInch) : dotsPerInch_(dotsPerInch) {}
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dotsPerInch_;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 1;
        }
    }

private:
    int dotsPerInch_;
};

int pageOf(qreal y, qreal pageHeight) {
    return static_cast<int>(y / pageHeight);
}

// The top and bottom of the blocks of one record, looked for from a position on.
struct Span {
    qreal top = 0;
    qreal bottom = 0;
    bool found = false;
};

Span spanOf(const QTextDocument& document, int from, int record) {
    Span span;
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    for (QTextBlock block = document.findBlock(from); block.isValid(); block = block.next()) {
        if (block.blockFormat().intProperty(kRecordProperty) != record)
            continue;
        const QRectF rect = layout->blockBoundingRect(block);
        if (!span.found) {
            span = {rect.top(), rect.bottom(), true};
        } else {
            span.top = std::min(span.top, rect.top());
            span.bottom = std::max(span.bottom, rect.bottom());
        }
    }
    return span;
}

} // namespace

QPageLayout defaultReportPageLayout() {
    QPrinter printer(QPrinter::HighResolution);
    QPageLayout layout = printer.pageLayout();
    if (layout.margins(QPageLayout::Millimeter).isNull()) {
        layout.setUnits(QPageLayout::Millimeter);
        layout.setMargins(QMarginsF(2, 2, 2, 2));
    }
    return layout;
}

// The document of one group of records, on the pages of the report.
class ReportPages::Document {
public:
    Document(const ReportContent& content, const PageGeometry& geometry, bool withTitle)
        : device_(geometry.dotsPerInch), cursor_(&document_) {
        document_.documentLayout()->setPaintDevice(&device_);
        // The margins are given at the screen's 96 dots an inch; the layout scales them to the device.
        QTextFrameFormat frame = document_.rootFrame()->frameFormat();
        frame.setMargin(kMarginCm / 2.54 * 96);
        document_.rootFrame()->setFrameFormat(frame);
        document_.setPageSize(geometry.page());
        content.insertOpening(cursor_, withTitle);
    }

    QTextDocument& document() { return document_; }
    const QTextDocument& document() const { return document_; }
    QTextCursor& cursor() { return cursor_; }

private:
    ResolutionDevice device_;
    QTextDocument document_;
    QTextCursor cursor_;
};

ReportPages::ReportPages(std::shared_ptr<const ReportContent> content, const PageGeometry& geometry)
    : content_(std::move(content)), geometry_(geometry) {}

ReportPages ReportPages::layOut(std::shared_ptr<const ReportContent> content, const PageGeometry& geometry,
                                Pagination pagination, std::stop_token stop, std::atomic<long>* recordsDone) {
    ReportPages pages(std::move(content), geometry);
    const ReportContent& report = *pages.content_;
    const qreal pageHeight = geometry.page().height();
    const qreal room = pageHeight - 2 * kMarginCm / 2.54 * geometry.dotsPerInch;
    const bool keepWhole = pagination == Pagination::KeepRecordsWhole;

    Group group;
    group.withTitle = true;
    auto document = std::make_unique<Document>(report, geometry, true);
    // The page on which what the group holds so far ends.
    int lastPage = 0;
    auto closeGroup = [&](std::size_t last) {
        group.last = last;
        group.pages = lastPage + 1;
        pages.groups_.push_back(group);
        group = Group{last, last, false, group.firstPage + group.pages, 1};
        lastPage = 0;
    };
    // Records go in a batch at a time, about as many as the last page held, and the layout runs once for
    // the batch: laid out record by record, a page of short rows would be laid out again for every row.
    std::size_t batch = 8;
    std::size_t record = 0;
    while (record < report.recordCount() && !stop.stop_requested()) {
        const std::size_t end = std::min(report.recordCount(), record + batch);
        const std::vector<int> starts = report.insertRecords(document->cursor(), record, end, group.first);
        for (std::size_t next = record; next < end; ++next) {
            const bool firstOfGroup = next == group.first;
            const Span span = spanOf(document->document(), starts[next - record], static_cast<int>(next + 1));
            const int top = pageOf(span.top, pageHeight);
            const int bottom = pageOf(span.bottom - 0.5, pageHeight);
            const bool split = top != bottom && span.bottom - span.top <= room;
            // A row of a list the layout moved to a new page would stand there without the labels.
            const bool movedRow = report.isList() && !firstOfGroup && top > lastPage;
            if (keepWhole && (split || movedRow)) {
                bool startAgain = !firstOfGroup;
                if (firstOfGroup && group.withTitle) {
                    // Moved below the title it does not fit: it starts the next page unless it is too
                    // tall for any page, where it stays.
                    Document alone(report, geometry, false);
                    report.insertRecords(alone.cursor(), next, next + 1, next);
                    const Span there = spanOf(alone.document(), 0, static_cast<int>(next + 1));
                    startAgain = pageOf(there.top, pageHeight) == pageOf(there.bottom - 0.5, pageHeight);
                }
                if (startAgain) {
                    batch = std::max<std::size_t>(next - group.first, 1) + 2;
                    closeGroup(next);
                    document = std::make_unique<Document>(report, geometry, false);
                    break;
                }
            }
            pages.recordPages_.emplace_back(group.firstPage + top, group.firstPage + bottom);
            lastPage = std::max(lastPage, bottom);
            record = next + 1;
            if (recordsDone)
                recordsDone->fetch_add(1, std::memory_order_relaxed);
        }
    }
    if (pagination == Pagination::AsTheTextFlows)
        lastPage = std::max(lastPage, document->document().pageCount() - 1);
    closeGroup(record);
    pages.pageCount_ = pages.groups_.back().firstPage + pages.groups_.back().pages;
    return pages;
}

const ReportPages::Group& ReportPages::groupOfPage(int page) const {
    const auto after =
        std::upper_bound(groups_.begin(), groups_.end(), page,
                         [](int wanted, const Group& group) { return wanted < group.firstPage; });
    return *(after - 1);
}

void ReportPages::drawPageOf(QPainter& painter, const Document& document, const Group& group,
                             int page) const {
    const QSizeF size = geometry_.page();
    const int inGroup = page - group.firstPage;
    painter.save();
    painter.translate(0, -inGroup * size.height());
    const QRectF view(0, inGroup * size.height(), size.width(), size.height());
    painter.setClipRect(view);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = view;
    context.palette.setColor(QPalette::Text, Qt::black);
    document.document().documentLayout()->draw(&painter, context);
    painter.restore();

    // A size in the page's own dots, so the number keeps its size on any painter.
    QFont numberFont = document.document().defaultFont();
    numberFont.setPixelSize(qRound(kPageNumberPointSize * geometry_.dotsPerInch / 72.0));
    painter.save();
    painter.setFont(numberFont);
    painter.setPen(Qt::black);
    const qreal foot = kMarginCm / 2.54 * geometry_.dotsPerInch / 2;
    painter.drawText(
        QRectF(0, size.height() - foot, size.width() - foot, foot), Qt::AlignRight | Qt::AlignVCenter,
        QCoreApplication::translate("printing::ReportPages", "Page %1 of %2").arg(page + 1).arg(pageCount_));
    painter.restore();
}

void ReportPages::drawPage(QPainter& painter, int page) const {
    if (page < 0 || page >= pageCount_)
        return;
    const Group& group = groupOfPage(page);
    Document document(*content_, geometry_, group.withTitle);
    content_->insertRecords(document.cursor(), group.first, group.last, group.first);
    drawPageOf(painter, document, group, page);
}

bool ReportPages::print(QPagedPaintDevice& device, std::stop_token stop, std::atomic<long>* pagesDone) const {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // A group's document serves all its pages.
    std::unique_ptr<Document> document;
    const Group* documentGroup = nullptr;
    for (int page = 0; page < pageCount_; ++page) {
        if (stop.stop_requested()) {
            // A print job is cancelled rather than sent with part of the report.
            if (auto* printer = dynamic_cast<QPrinter*>(&device))
                printer->abort();
            painter.end();
            return false;
        }
        const Group& group = groupOfPage(page);
        if (documentGroup != &group) {
            document = std::make_unique<Document>(*content_, geometry_, group.withTitle);
            content_->insertRecords(document->cursor(), group.first, group.last, group.first);
            documentGroup = &group;
        }
        if (page > 0)
            device.newPage();
        drawPageOf(painter, *document, group, page);
        if (pagesDone)
            pagesDone->fetch_add(1, std::memory_order_relaxed);
    }
    return painter.end();
}

bool writeReportPdf(const ReportPages& pages, const QString& pdfPath, QString& problem, std::stop_token stop,
                    std::atomic<long>* pagesDone) {
    problem.clear();
    const QFileInfo target(pdfPath);
    const QString cannotWrite =
        QCoreApplication::translate("printing::ReportPages", "The PDF file \"%1\" cannot be written.")
            .arg(pdfPath);
    // Written beside the target first, so a failure or a stop never leaves half a file in its place.
    QTemporaryFile partial(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                           QStringLiteral(".XXXXXX"));
    if (!partial.open()) {
        problem = cannotWrite;
        return false;
    }
    partial.close();
    bool printed = false;
    {
        QPdfWriter writer(partial.fileName());
        writer.setResolution(pages.geometry().dotsPerInch);
        writer.setTitle(pages.content().title());
        writer.setCreator(QStringLiteral("Kestrova 95"));
        writer.setPageLayout(pages.geometry().layout);
        printed = pages.print(writer, stop, pagesDone);
    }
    if (stop.stop_requested())
        return false;
    if (!printed || QFileInfo(partial.fileName()).size() == 0) {
        problem = cannotWrite;
        return false;
    }
    QFile::setPermissions(partial.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (std::rename(QFile::encodeName(partial.fileName()).constData(),
                    QFile::encodeName(pdfPath).constData()) != 0) {
        problem = cannotWrite;
        return false;
    }
    partial.setAutoRemove(false);
    return true;
}

} // namespace printing
