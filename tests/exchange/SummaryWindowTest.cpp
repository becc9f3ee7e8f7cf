/*
 * Tests the window that shows an import summary too long for a plain message. The summaries are
 * made by hand, and the widgets are found by their object names, so renaming one in the window
 * breaks the test. The window first shows the grouped text, and a click on the button for the full
 * list replaces it in the same text field.
 */
#include "exchange/ImportSummaryWindow.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

using store::Table;

// An import whose every event had an attendee list longer than With Who takes.
formats::ImportSummary longSummary(int events) {
    formats::ImportSummary summary;
    summary.file = "big.ics";
    summary.format = formats::Format::ICalendar;
    summary.added = {0, static_cast<std::size_t>(events), 0};
    for (int i = 1; i <= events; ++i)
        summary.shortened.push_back(
            {{Table::Planner, i, 0, "Review " + std::to_string(i)}, "With Who", "Notes", 0});
    return summary;
}

// A child widget's position counts from its parent, so it is mapped to the screen before it is
// compared with the screen's area.
QRect onScreen(const QWidget& widget) {
    return {widget.mapToGlobal(QPoint(0, 0)), widget.size()};
}

TEST(ImportSummaryWindow, IsUsedOnlyForALongSummary) {
    // The limit itself still needs no window; one item more does.
    EXPECT_FALSE(exchange::ImportSummaryWindow::needed(longSummary(formats::kSummaryItemsInFull)));
    EXPECT_TRUE(exchange::ImportSummaryWindow::needed(longSummary(formats::kSummaryItemsInFull + 1)));
    // One shortened item alone would not need the window, so here the 40 notices must bring it
    // about.
    formats::ImportSummary manyNotices = longSummary(1);
    manyNotices.notices.assign(40, "Something the user should know.");
    EXPECT_TRUE(exchange::ImportSummaryWindow::needed(manyNotices));
}

TEST(ImportSummaryWindow, KeepsOkOnTheScreenAndShowsTheFullListOnDemand) {
    exchange::ImportSummaryWindow window(longSummary(3295), nullptr);
    window.show();
    // Lets the pending show and layout events run, so that the positions read below are final.
    QApplication::processEvents();
    const QRect screen = window.screen()->availableGeometry();
    auto* ok = window.findChild<QPushButton*>("SummaryOk");
    auto* fullList = window.findChild<QPushButton*>("FullList");
    auto* text = window.findChild<QPlainTextEdit*>("SummaryText");
    ASSERT_TRUE(ok && fullList && text);
    EXPECT_TRUE(ok->isVisible());
    EXPECT_TRUE(screen.contains(onScreen(*ok))) << "OK at " << onScreen(*ok).x() << "," << onScreen(*ok).y();
    EXPECT_TRUE(screen.contains(window.frameGeometry()));

    const QString grouped = text->toPlainText();
    EXPECT_TRUE(grouped.contains("Shortened: 3295 fields, by field: With Who (3295)."))
        << grouped.toStdString();
    // The 3295 items must come grouped, in fewer than ten line breaks.
    EXPECT_LT(grouped.count('\n'), 10);
    ASSERT_TRUE(fullList->isEnabled());

    fullList->click();
    const QString full = text->toPlainText();
    EXPECT_EQ(full.count("Shortened: event "), 3295);
    EXPECT_TRUE(full.contains("Shortened: event 3295 \"Review 3295\", With Who keeps what fits"))
        << "end missing";
    // The button works once, as the full list is then already there. OK must not have been pushed
    // off the screen by it.
    EXPECT_FALSE(fullList->isEnabled());
    EXPECT_TRUE(screen.contains(onScreen(*ok)));
}

} // namespace
