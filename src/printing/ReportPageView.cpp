/*
 * Shows laid-out pages in one scrolled column, fitted to the width of the viewport. The scroll
 * bar's value is the column's offset in pixels, and page p starts at kGap + p * pageStep();
 * scrolling, painting and finding the current page all rest on that. Painting asks pageImage for
 * each page in sight, which draws it once and keeps it in a small cache for the current size.
 */
#include "printing/ReportPageView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

namespace printing {
namespace {

// Stands at both sides, above the first page and below each page: three pages 800 high need 3 *
// 812 + 12 = 2448.
constexpr qreal kGap = 12;

} // namespace

ReportPageView::ReportPageView(QWidget* parent) : QAbstractScrollArea(parent) {
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always shown, since a bar that came and went would change the viewport's width and with it
    // every page's height.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void ReportPageView::setPages(std::shared_ptr<const ReportPages> pages) {
    pages_ = std::move(pages);
    // Images are kept by page number alone, so those of the previous report would appear under the
    // new one's numbers.
    images_.clear();
    verticalScrollBar()->setValue(0);
    updateScrollBars();
    viewport()->update();
}

QSizeF ReportPageView::pageSizeOnScreen() const {
    if (!pages_)
        return {};
    const QSizeF full = pages_->geometry().layout.fullRectPoints().size();
    const qreal width = std::max<qreal>(viewport()->width() - 2 * kGap, 50);
    return {width, width * full.height() / full.width()};
}

qreal ReportPageView::pageStep() const {
    return pageSizeOnScreen().height() + kGap;
}

int ReportPageView::currentPage() const {
    if (!pages_ || pages_->pageCount() == 0)
        return -1;
    // A page stays current until its bottom edge leaves the view: with a step of 812, offset 811
    // is still page 0 and 812 is page 1.
    return std::min(static_cast<int>(verticalScrollBar()->value() / pageStep()), pages_->pageCount() - 1);
}

void ReportPageView::showPage(int page) {
    if (pages_)
        verticalScrollBar()->setValue(static_cast<int>(std::lround(page * pageStep())));
}

void ReportPageView::updateScrollBars() {
    const qreal total = pages_ ? pages_->pageCount() * pageStep() + kGap : 0;
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, std::max(0, static_cast<int>(std::ceil(total)) - viewport()->height()));
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(std::max(1, static_cast<int>(pageStep() / 20)));
}

void ReportPageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The position in the report stays where it was, in pages.
    const qreal at = pages_ ? verticalScrollBar()->value() / pageStep() : 0;
    const qreal oldStep = pageStep();
    updateScrollBars();
    if (pages_ && oldStep > 0)
        verticalScrollBar()->setValue(static_cast<int>(std::lround(at * pageStep())));
}

const QImage& ReportPageView::pageImage(int page, QSize size) {
    if (size != imageSize_) {
        images_.clear();
        imageSize_ = size;
    }
    if (const QImage* kept = images_.object(page))
        return *kept;
    const qreal ratio = devicePixelRatioF();
    // Made in the screen's real pixels: at a ratio of 2, a page of 800 by 1100 gets 1600 by 2200.
    auto* image = new QImage(size * ratio, QImage::Format_RGB32);
    image->setDevicePixelRatio(ratio);
    image->fill(Qt::white);
    QPainter painter(image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QPageLayout& layout = pages_->geometry().layout;
    const int dots = pages_->geometry().dotsPerInch;
    const QRect full = layout.fullRectPixels(dots);
    const qreal scale = size.width() / static_cast<qreal>(full.width());
    painter.scale(scale, scale);
    // drawPage counts from the corner of the printable area, not of the paper.
    painter.translate(layout.paintRectPixels(dots).topLeft());
    pages_->drawPage(painter, page);
    painter.end();
    // The cache owns the image from here and may delete it on a later insert, so callers must not
    // hold the reference.
    images_.insert(page, image);
    return *images_.object(page);
}

void ReportPageView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    if (!pages_)
        return;
    const QSizeF size = pageSizeOnScreen();
    const qreal step = pageStep();
    const qreal top = verticalScrollBar()->value();
    const QRect shown = event->rect();
    // With an offset of 1000 and a step of 812, painting starts at page 1, whose top lies at 12 +
    // 812 - 1000 = -176.
    const int first = std::max(0, static_cast<int>((top + shown.top()) / step));
    for (int page = first; page < pages_->pageCount(); ++page) {
        const qreal y = kGap + page * step - top;
        if (y > shown.bottom())
            break;
        const QRectF where(kGap, y, size.width(), size.height());
        painter.drawImage(where.topLeft(), pageImage(page, size.toSize()));
        painter.setPen(palette().color(QPalette::Shadow));
        painter.drawRect(where.adjusted(-0.5, -0.5, 0.5, 0.5));
    }
}

} // namespace printing
