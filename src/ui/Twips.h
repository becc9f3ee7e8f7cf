#pragma once

#include <QRect>
#include <QWidget>

namespace ui {

// Window places and sizes are kept in twips, 1440 to the inch, and converted with the screen's logical DPI.
int twipsToPixels(int twips, const QWidget* reference = nullptr);
int pixelsToTwips(int pixels, const QWidget* reference = nullptr);
QRect twipsRect(int left, int top, int width, int height, const QWidget* reference = nullptr);

// Places a widget at a rectangle given in twips within its parent.
void placeTwips(QWidget* widget, int left, int top, int width, int height);

// Centres a top-level window on the screen it is on.
void centreOnScreen(QWidget* window);

} // namespace ui
