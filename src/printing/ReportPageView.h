#pragma once

#include "printing/ReportPages.h"

#include <QAbstractScrollArea>
#include <QCache>
#include <QImage>
#include <memory>

namespace printing {

// The pages of a report one below the other, as wide as the view, on a grey ground. Only the pages in
// sight are drawn, each when it comes into sight (a few are kept), so a report of thousands of pages
// scrolls as lightly as one of a few.
class ReportPageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ReportPageView(QWidget* parent = nullptr);

    // Shows these pages (none: an empty view) from the first.
    void setPages(std::shared_ptr<const ReportPages> pages);
    int pageCount() const { return pages_ ? pages_->pageCount() : 0; }
    // The page (from 0) at the top of the view; -1 without pages.
    int currentPage() const;
    // Scrolls so that a page's top is at the top of the view.
    void showPage(int page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Sizes of a page and the space between pages on screen, in device-independent pixels.
    QSizeF pageSizeOnScreen() const;
    qreal pageStep() const;
    void updateScrollBars();
    const QImage& pageImage(int page, QSize size);

    std::shared_ptr<const ReportPages> pages_;
    QCache<int, QImage> images_{12};
    QSize imageSize_;
};

} // namespace printing
