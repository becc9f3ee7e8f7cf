#include "ui/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>

namespace ui {
namespace {

double logicalDpi(const QWidget* reference) {
    const QScreen* screen =
        reference && reference->screen() ? reference->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

} // namespace

int twipsToPixels(int twips, const QWidget* reference) {
    return qRound(twips * logicalDpi(reference) / 1440.0);
}

int pixelsToTwips(int pixels, const QWidget* reference) {
    return qRound(pixels * 1440.0 / logicalDpi(reference));
}

QRect twipsRect(int left, int top, int width, int height, const QWidget* reference) {
    return QRect(twipsToPixels(left, reference), twipsToPixels(top, reference),
                 twipsToPixels(width, reference), twipsToPixels(height, reference));
}

QRect tabPageRect(const QTabWidget* tabs, int left, int top, int width, int height,
                  const QWidget* reference) {
    const int strip = tabs ? tabs->tabBar()->sizeHint().height() : 0;
    return twipsRect(left, top, width, height, reference).translated(0, -strip);
}

void placeTwips(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(twipsRect(left, top, width, height, widget));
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
