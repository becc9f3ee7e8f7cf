#pragma once

#include <QAbstractButton>
#include <QRect>
#include <QWidget>

class QTabWidget;

namespace ui {

// Window places and sizes are kept in twips, 1440 to the inch, and converted with the screen's logical DPI.
int twipsToPixels(int twips, const QWidget* reference = nullptr);
QRect twipsRect(int left, int top, int width, int height, const QWidget* reference = nullptr);

// Places on a tab page are given from the tab control's corner, tab strip included, for a strip of one
// row of captions 360 twips high; this is the rectangle on the page for such a place. Under a style whose
// strip is taller the places keep that distance below the strip instead of going under it, and the tab
// control grows by the difference (tabStripExcess) so that the pages keep their room below.
QRect tabPageRect(const QTabWidget* tabs, int left, int top, int width, int height, const QWidget* reference);
int tabStripExcess(const QTabWidget* tabs);

// Places a widget at a rectangle given in twips within its parent (placeFitting).
void placeTwips(QWidget* widget, int left, int top, int width, int height);
// Places a widget at a rectangle in pixels within its parent. The corner and the width stay as given;
// a control grows only where its text needs more than the place gives in the font, resolution and
// style in use: a check box or option button to the size its indicator and caption take
// (captionSize), a single-line text field to one line of its font inside the style's frame, a label
// to its text's height (FitToFont.h). A check box or option button that would then cover one made
// before it on its row moves right, clear of it (clearOfButtonsBefore). A frame grows, keeping its
// corner, to hold a control that grew past its edge, and a window grows to keep its frame's margin.
void placeFitting(QWidget* widget, QRect place);
// The place moved right past every check box or option button made before this one on its row that
// it would cover, so neither caption is drawn under the other's indicator.
QRect clearOfButtonsBefore(const QWidget* button, QRect place);
QSize captionSize(const QAbstractButton* button);

// Centres a top-level window on the screen it is on.
void centreOnScreen(QWidget* window);

} // namespace ui
