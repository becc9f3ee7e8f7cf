/*
 * Converts twips, 1440 to the inch, into pixels and places widgets, enlarging them where the font
 * needs more room than the drawn rectangle gives. placeTwips converts and hands over to
 * placeFitting, which measures the widget, moves check boxes and option buttons clear of earlier
 * ones, and then grows the surrounding group box and its window. Siblings should be placed in the
 * order they were created, because each is checked against the current geometry of those before
 * it.
 */
#include "ui/Twips.h"

#include "ui/FitToFont.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <cstdlib>

namespace ui {
namespace {

// Uses the horizontal resolution for both axes, and 96 dpi when there is no screen at all.
double logicalDpi(const QWidget* reference) {
    const QScreen* screen =
        reference && reference->screen() ? reference->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

// The tab strip the places on a tab page were drawn for.
constexpr int kTabStripTwips = 360;

int tabStripHeight(const QTabWidget* tabs) {
    return tabs ? tabs->tabBar()->sizeHint().height() : 0;
}

} // namespace

int twipsToPixels(int twips, const QWidget* reference) {
    // At 96 dpi one pixel is 15 twips, so 360 twips give 24 pixels.
    return qRound(twips * logicalDpi(reference) / 1440.0);
}

QRect twipsRect(int left, int top, int width, int height, const QWidget* reference) {
    return QRect(twipsToPixels(left, reference), twipsToPixels(top, reference),
                 twipsToPixels(width, reference), twipsToPixels(height, reference));
}

QRect tabPageRect(const QTabWidget* tabs, int left, int top, int width, int height,
                  const QWidget* reference) {
    // Equals the smaller of the real strip height and the drawn one. At 96 dpi a 30-pixel strip
    // has an excess of 6, so the place moves up 24; a 20-pixel strip has none and moves it 20.
    // Without tabs nothing moves.
    const int strip = tabStripHeight(tabs) - tabStripExcess(tabs);
    return twipsRect(left, top, width, height, reference).translated(0, -strip);
}

int tabStripExcess(const QTabWidget* tabs) {
    return std::max(0, tabStripHeight(tabs) - twipsToPixels(kTabStripTwips, tabs));
}

// Adds up indicator, gap and text width, taking the style's option button metrics for anything
// that is not a check box. The ampersand that marks a mnemonic is not drawn, so it is removed
// before measuring.
QSize captionSize(const QAbstractButton* button) {
    const bool check = qobject_cast<const QCheckBox*>(button);
    const QStyle* style = button->style();
    const auto metric = [&](QStyle::PixelMetric forCheck, QStyle::PixelMetric forOption) {
        return style->pixelMetric(check ? forCheck : forOption, nullptr, button);
    };
    const QFontMetrics font = button->fontMetrics();
    const QString text = QString(button->text()).remove(QLatin1Char('&'));
    const int width = metric(QStyle::PM_IndicatorWidth, QStyle::PM_ExclusiveIndicatorWidth) +
                      metric(QStyle::PM_CheckBoxLabelSpacing, QStyle::PM_RadioButtonLabelSpacing) +
                      font.horizontalAdvance(text) + 1;
    const int height =
        std::max(metric(QStyle::PM_IndicatorHeight, QStyle::PM_ExclusiveIndicatorHeight), font.height());
    return {width, height};
}

namespace {

bool isCheckOrOption(const QObject* object) {
    return qobject_cast<const QCheckBox*>(object) || qobject_cast<const QRadioButton*>(object);
}

// Centres must lie closer than half the smaller height: for heights 20 and 17 that is 17 / 2 = 8,
// so up to 7 pixels apart.
bool onOneRow(const QRect& one, const QRect& other) {
    return std::abs(one.center().y() - other.center().y()) < std::min(one.height(), other.height()) / 2;
}

} // namespace

void placeTwips(QWidget* widget, int left, int top, int width, int height) {
    placeFitting(widget, twipsRect(left, top, width, height, widget));
}

void placeFitting(QWidget* widget, QRect place) {
    // The field is measured, and polished, where it stands.
    widget->setGeometry(place);
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (button && isCheckOrOption(widget)) {
        place.setSize(place.size().expandedTo(captionSize(button)));
        place = clearOfButtonsBefore(widget, place);
    } else if (auto* field = qobject_cast<QLineEdit*>(widget))
        place.setHeight(fitTextField(field, place.height()));
    else if (const auto* label = qobject_cast<const QLabel*>(widget))
        place.setHeight(labelHeight(label, place.width(), place.height()));
    widget->setGeometry(place);
    // A frame clips what it holds, and a window holds its frame with the margin it had.
    if (auto* frame = qobject_cast<QGroupBox*>(widget->parentWidget())) {
        // The old geometry is kept because the window's margin must be worked out from the frame
        // as it was before growing.
        const QRect before = frame->geometry();
        // QRect::right() is left + width - 1, so the needed extent is one more: left 100 and width
        // 50 need 150.
        frame->resize(frame->size().expandedTo(QSize(place.right() + 1, place.bottom() + 1)));
        QWidget* window = frame->parentWidget();
        if (window && window->isWindow() && frame->size() != before.size()) {
            // In a window 400 wide, a frame from 10 to 389 leaves a margin of 10; if the frame
            // grows to end at 409, the window becomes 420 wide.
            const QMargins margin(0, 0, std::max(0, window->width() - before.right() - 1),
                                  std::max(0, window->height() - before.bottom() - 1));
            const QRect grown = frame->geometry().marginsAdded(margin);
            window->resize(window->size().expandedTo(QSize(grown.right() + 1, grown.bottom() + 1)));
        }
    }
}

QRect clearOfButtonsBefore(const QWidget* button, QRect place) {
    const QWidget* holder = button->parentWidget();
    if (!holder)
        return place;
    // This gap is left after each button moved past: one ending at 69 with a spacing of 6 puts the
    // place at 76.
    const int spacing = button->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button);
    // Children are kept in the order they were made: the earlier ones stand where they were placed.
    for (bool moved = true; moved;) {
        // A move can land on a sibling already checked in this pass, so passes repeat until one
        // moves nothing. Each move goes further right, past the overlapped sibling, so the loop
        // ends.
        moved = false;
        for (const QObject* child : holder->children()) {
            if (child == button)
                break;
            if (!isCheckOrOption(child))
                continue;
            const QRect other = static_cast<const QWidget*>(child)->geometry();
            if (other.intersects(place) && other.left() < place.left() && onOneRow(other, place)) {
                place.moveLeft(other.right() + 1 + spacing);
                moved = true;
            }
        }
    }
    return place;
}

void centreOnScreen(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The screen's own left and top are added below, since a second screen need not start at 0,0.
    const QRect area = screen->geometry();
    const QSize size = window->frameGeometry().size();
    window->move(area.left() + (area.width() - size.width()) / 2,
                 area.top() + (area.height() - size.height()) / 2);
}

} // namespace ui
