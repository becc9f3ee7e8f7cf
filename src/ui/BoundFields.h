#pragma once

#include "store/RecordSource.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>

namespace ui {

// A multi-line text field with an optional limit on what the user types (0: none) and a vertical
// scroll bar.
class MultiLineField : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MultiLineField(QWidget* parent = nullptr);
    // The limit counts characters as a person does (characterCount). It applies to what the user
    // types, pastes or drops: an edit never leaves the text longer than the limit, or, when the text
    // set by code was longer, than that text. A text set by code is shown and kept whole.
    void setMaxLength(int length);
    int maxLength() const { return maxLength_; }
    // Programmatic access with the same meaning as a line edit's text: the text as typed, with "\n"
    // between lines.
    QString text() const;
    // Shows a text of any length whole and at once. A long text is shown in display blocks of a few
    // thousand characters, since Qt lays out a paragraph whole and builds every paragraph of a
    // document at a cost of its own: a paragraph longer than a block shows a line break between two of
    // its blocks, which text() does not hold.
    void setText(const QString& text);
    // The selected part of text(), as the clipboard should receive it.
    QString selectedText() const;

protected:
    QMimeData* createMimeDataFromSelection() const override;

private:
    // The text as the document shows it: display blocks of line separators, ended by paragraph
    // separators; continuing receives the numbers of the blocks that continue a paragraph.
    static QString displayBlocks(const QString& text, QList<int>& continuing);
    // A position in the document as a position in text().
    int textPosition(int documentPosition) const;
    void noteChange(int position, int removed, int added);
    void keepToLimit();
    int maxLength_ = 0;
    // The most characters edits may grow the text to: the limit, or the text set by code if longer.
    int allowance_ = 0;
    bool settingText_ = false;
    // Whether some block continues a paragraph shown in blocks.
    bool continuedParagraphs_ = false;
    // The text set last by code, and whether the document changed since in any other way.
    QString textSet_;
    bool editedSinceSet_ = false;
    bool enforcing_ = false;
    // Where the last edit put its text, until keepToLimit has looked at it.
    int changeStart_ = -1;
    int changeEnd_ = -1;
};

// Binds a text field to a field of a record source: the widget shows the source's buffer after every
// move, whole, however long, and every change of the widget's text, typed or set by code, goes into
// the buffer. A line edit's maxLength at the time of binding becomes its character limit
// (characterLimit): QLineEdit's own limit counts UTF-16 units and cuts any text set into it, so it is
// lifted. The binding lives as long as the widget; the source must outlive it.
void bindField(QLineEdit* widget, store::RecordSource& source, const QString& field);
void bindField(MultiLineField* widget, store::RecordSource& source, const QString& field);

// Limits what the user types into a line edit to a number of characters as a person counts them (0:
// none); a longer text set by the program is shown and kept whole.
void limitCharacters(QLineEdit* widget, int limit);

// The limit on what the user types into a bound text field, in characters as a person counts them;
// 0 for none (and for anything else).
int characterLimit(const QWidget* widget);

// Characters as a person counts them: grapheme clusters, so an accented letter made of two code points
// or an emoji with a skin tone is one, and a character outside the Basic Multilingual Plane is one.
int characterCount(const QString& text);

// Keeps a line edit from holding half of a character of two UTF-16 units, which its length limit
// would otherwise leave when it cuts a text; bound line edits keep whole characters already.
void keepWholeCharacters(QLineEdit* widget);

// The text of a text field of either kind; empty for anything else.
QString textOf(const QWidget* widget);
// Sets the whole text of a text field of either kind; false for anything else.
bool setTextOf(QWidget* widget, const QString& text);
// True for a line edit or multi-line field.
bool isTextField(const QWidget* widget);

} // namespace ui
