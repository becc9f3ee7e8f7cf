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

namespace ui {
namespace {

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
    return qRound(twips * logicalDpi(reference) / 1440.0);
}

QRect twipsRect(int left, int top, int width, int height, const QWidget* reference) {
    return QRect(twipsToPixels(left, reference), twipsToPixels(top, reference),
                 twipsToPixels(width, reference), twipsToPixels(height, reference));
}

QRect tabPageRect(const QTabWidget* tabs, int left, int top, int width, int height,
                  const QWidget* reference) {
    const int strip = tabStripHeight(tabs) - tabStripExcess(tabs);
    return twipsRect(left, top, width, height, reference).translated(0, -strip);
}

int tabStripExcess(const QTabWidget* tabs) {
    return std::max(0, tabStripHeight(tabs) - twipsToPixels(kTabStripTwips, tabs));
}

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

void placeTwips(QWidget* widget, int left, int top, int width, int height) {
    placeFitting(widget, twipsRect(left, top, width, height, widget));
}

void placeFitting(QWidget* widget, QRect place) {
    // The field is measured, and polished, where it stands.
    widget->setGeometry(place);
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (button && (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)))
        place.setSize(place.size().expandedTo(captionSize(button)));
    else if (auto* field = qobject_cast<QLineEdit*>(widget))
        place.setHeight(fitTextField(field, place.height()));
    else if (const auto* label = qobject_cast<const QLabel*>(widget))
        place.setHeight(labelHeight(label, place.width(), place.height()));
    widget->setGeometry(place);
    // A frame clips what it holds.
    if (auto* frame = qobject_cast<QGroupBox*>(widget->parentWidget()))
        frame->resize(frame->size().expandedTo(QSize(place.right() + 1, place.bottom() + 1)));
}

void centreOnScreen(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = window->frameGeometry().size();
    window->move(area.left() + (area.width() - size.width()) / 2,
                 area.top() + (area.height() - size.height()) / 2);
}

} // namespace ui
