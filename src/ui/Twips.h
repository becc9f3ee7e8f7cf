#pragma once

#include <QAbstractButton>
#include <QRect>
#include <QWidget>

class QTabWidget;

namespace ui {

// Window places and sizes are kept in twips, 1440 to the inch, and converted with the screen's logical DPI.
int twipsToPixels(int twips, const QWidget* reference = nullptr);
QRect twipsRect(int left, int top, int width, int height, const QWidget* reference = nullptr);

// Places on a tab page are given from the tab control's corner, tab strip included; this is the
// rectangle on the page for such a place.
QRect tabPageRect(const QTabWidget* tabs, int left, int top, int width, int height, const QWidget* reference);

// Places a widget at a rectangle given in twips within its parent. A check box or option button keeps
// the corner and grows, where it must, to the size its indicator and caption take (captionSize).
void placeTwips(QWidget* widget, int left, int top, int width, int height);
QSize captionSize(const QAbstractButton* button);

// Centres a top-level window on the screen it is on.
void centreOnScreen(QWidget* window);

} // namespace ui
