// A control placed at a fixed rectangle keeps its corner and width and grows only as its text needs in
// the style in use: text fields inside a thick frame or with the style's padding, labels, frames that
// hold a control that grew, option buttons side by side, and tab pages under a tall tab strip.
#include "ui/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QRadioButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Fusion with a frame of frameWidth around text fields and tabs tabGrowth pixels taller.
class ThickStyle final : public QProxyStyle {
public:
    ThickStyle(int frameWidth, int tabGrowth)
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), frameWidth_(frameWidth),
          tabGrowth_(tabGrowth) {}
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_DefaultFrameWidth)
            return frameWidth_;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_TabBarTab)
            result.rheight() += tabGrowth_;
        return result;
    }
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override {
        if (element == SE_LineEditContents)
            return option->rect.adjusted(frameWidth_, frameWidth_, -frameWidth_, -frameWidth_);
        return QProxyStyle::subElementRect(element, option, widget);
    }

private:
    int frameWidth_;
    int tabGrowth_;
};

const QFont kFont(QStringLiteral("Liberation Sans"), 8);

struct FieldCase {
    const char* name;
    int frameWidth;
    int height;
    int paddingTop, paddingBottom;
};

class FieldPlacing : public testing::TestWithParam<FieldCase> {};

TEST_P(FieldPlacing, KeepsCornerAndWidthAndShowsALineOfItsFont) {
    const FieldCase& c = GetParam();
    ThickStyle style(c.frameWidth, 0);
    QWidget page;
    auto* field = new QLineEdit(&page);
    field->setStyle(&style);
    field->setFont(kFont);
    field->setTextMargins(4, c.paddingTop, 4, c.paddingBottom);
    ui::placeFitting(field, QRect(30, 40, 150, c.height));

    const int line = field->fontMetrics().height();
    EXPECT_EQ(field->pos(), QPoint(30, 40));
    EXPECT_EQ(field->width(), 150);
    const int textHeight =
        field->height() - 2 * c.frameWidth - field->textMargins().top() - field->textMargins().bottom();
    EXPECT_GE(textHeight, line);
    // Never taller than the place, or than the line and the frame where the place is too low for them.
    EXPECT_EQ(field->height(), std::max(c.height, textHeight + 2 * c.frameWidth));
    EXPECT_LE(textHeight, std::max(c.height - 2 * c.frameWidth, line + 1));
    // Padding the place has room for stays as the style set it; sideways padding always stays.
    if (c.height - 2 * c.frameWidth - line >= c.paddingTop + c.paddingBottom) {
        EXPECT_EQ(field->textMargins(), QMargins(4, c.paddingTop, 4, c.paddingBottom));
    }
    EXPECT_EQ(field->textMargins().left(), 4);
    EXPECT_EQ(field->textMargins().right(), 4);
}

INSTANTIATE_TEST_SUITE_P(Styles, FieldPlacing,
                         testing::Values(FieldCase{"ThinFrameRoomy", 1, 19, 0, 0},
                                         FieldCase{"ThickFrameGrows", 6, 19, 0, 0},
                                         FieldCase{"PaddingGivesWay", 3, 19, 2, 2},
                                         FieldCase{"PaddingKeptWhereThereIsRoom", 3, 30, 2, 2},
                                         FieldCase{"ThickFrameAndPadding", 6, 19, 2, 2}),
                         [](const testing::TestParamInfo<FieldCase>& info) { return info.param.name; });

TEST(LabelPlacing, GrowsToItsText) {
    QWidget page;
    auto* line = new QLabel(QStringLiteral("Personal Info:"), &page);
    line->setFont(kFont);
    ui::placeFitting(line, QRect(10, 5, 120, 6));
    EXPECT_EQ(line->geometry(), QRect(10, 5, 120, line->fontMetrics().height()));

    auto* wrapped = new QLabel(QStringLiteral("Choose Which Kestrova 95 Modules You Wish to Search:"), &page);
    wrapped->setFont(kFont);
    wrapped->setWordWrap(true);
    ui::placeFitting(wrapped, QRect(10, 30, 80, 13));
    EXPECT_GE(wrapped->height(), 3 * wrapped->fontMetrics().height());
    EXPECT_EQ(wrapped->width(), 80);

    auto* roomy = new QLabel(QStringLiteral("Notes:"), &page);
    roomy->setFont(kFont);
    ui::placeFitting(roomy, QRect(10, 90, 80, 40));
    EXPECT_EQ(roomy->geometry(), QRect(10, 90, 80, 40));
}

TEST(FramePlacing, GrowsToHoldAControlThatGrewPastItsEdge) {
    QWidget window;
    auto* frame = new QGroupBox(QStringLiteral("Print From:"), &window);
    frame->setGeometry(5, 5, 100, 40);
    auto* field = new QLineEdit(frame);
    field->setFont(kFont);
    ThickStyle style(8, 0);
    field->setStyle(&style);
    ui::placeFitting(field, QRect(60, 20, 60, 19));
    EXPECT_EQ(frame->pos(), QPoint(5, 5));
    EXPECT_TRUE(frame->rect().contains(field->geometry()));
}

// Option buttons placed narrower than their captions grow into the next one on their row; each then
// stands clear of the one before, the one below keeps its place, and the frame and its window widen.
TEST(ButtonRowPlacing, EachCaptionStandsClearOfTheNextAndTheWindowHoldsTheRow) {
    QWidget window;
    window.setFont(kFont);
    window.resize(220, 100);
    auto* frame = new QGroupBox(QStringLiteral("Print From:"), &window);
    frame->setGeometry(5, 5, 210, 50);
    std::vector<QRadioButton*> row;
    for (const char* caption : {"Phone/Address Book", "Calendar/Scheduler", "Journal/Diary"}) {
        row.push_back(new QRadioButton(QString::fromLatin1(caption), frame));
        ui::placeFitting(row.back(), QRect(4 + 70 * static_cast<int>(row.size() - 1), 20, 60, 13));
    }
    auto* below = new QRadioButton(QStringLiteral("Screen"), frame);
    ui::placeFitting(below, QRect(74, 36, 60, 13));

    for (size_t i = 0; i < row.size(); ++i) {
        EXPECT_EQ(row[i]->y(), 20) << i;
        EXPECT_GE(row[i]->width(), ui::captionSize(row[i]).width()) << i;
        if (i > 0)
            EXPECT_GT(row[i]->x(), row[i - 1]->geometry().right()) << i;
    }
    EXPECT_EQ(row[0]->x(), 4);
    EXPECT_EQ(below->pos(), QPoint(74, 36));
    EXPECT_EQ(frame->pos(), QPoint(5, 5));
    EXPECT_TRUE(frame->rect().contains(row.back()->geometry()));
    // The window keeps the 5 pixels it had to the right of the frame.
    EXPECT_EQ(window.width(), frame->geometry().right() + 1 + 5);
}

TEST(TabPagePlacing, PlacesStayBelowATallerStrip) {
    for (const int growth : {0, 20}) {
        ThickStyle style(1, growth);
        QTabWidget tabs;
        tabs.setStyle(&style);
        tabs.tabBar()->setStyle(&style);
        tabs.setFont(kFont);
        tabs.addTab(new QWidget, QStringLiteral("Phone/Address Book"));
        const int strip = tabs.tabBar()->sizeHint().height();
        const int drawnFor = ui::twipsToPixels(360, &tabs);
        const QRect place = ui::tabPageRect(&tabs, 1800, 405, 2400, 255, &tabs);
        EXPECT_EQ(ui::tabStripExcess(&tabs), std::max(0, strip - drawnFor)) << "growth " << growth;
        EXPECT_EQ(place.top(), ui::twipsToPixels(405, &tabs) - std::min(strip, drawnFor))
            << "growth " << growth;
        EXPECT_GE(place.top(), 0) << "growth " << growth;
    }
}

} // namespace
