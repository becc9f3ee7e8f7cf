#pragma once

#include <QLabel>
#include <QLineEdit>

namespace ui {

// How tall a control must be for its text in the font and style in use. Places are fixed in twips, but
// styles differ in frames and padding and fonts in height: these give the least height at which the
// text shows whole.

// A single-line text field already placed (its width as it will stay) whose place is height pixels
// high: the height it needs, at least that height, and more where one
// line of its font (ascenders, accents and descenders) and the style's frame need more. The style's
// padding inside the frame (the field's top and bottom text margins) gives way first: it is cut down
// to what the height leaves beside the line, so a field keeps the height of its place wherever the
// line and the frame fit in it. The field is polished first, since a style sets its padding then.
int fitTextField(QLineEdit* field, int height);

// A label whose place is width by height pixels: at least that height, and more where its text
// needs more (a line of its font, or the lines a word-wrapped text takes at that width).
int labelHeight(const QLabel* label, int width, int height);

} // namespace ui
