#pragma once

#include "store/RecordSource.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>

namespace ui {

// A multi-line text field with an optional limit on its length (0: none) and a vertical scroll bar.
class MultiLineField : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MultiLineField(QWidget* parent = nullptr);
    void setMaxLength(int length);
    int maxLength() const { return maxLength_; }
    // Programmatic access with the same meaning as a line edit's text: the text as typed, with "\n"
    // between lines.
    QString text() const;
    void setText(const QString& text);

private:
    void enforceLimit();
    int maxLength_ = 0;
    bool enforcing_ = false;
};

// Binds a text field to a field of a record source: the widget shows the source's buffer after every
// move, and every change of the widget's text, typed or set by code, goes into the buffer.
// The binding lives as long as the widget; the source must outlive it.
void bindField(QLineEdit* widget, store::RecordSource& source, const QString& field);
void bindField(MultiLineField* widget, store::RecordSource& source, const QString& field);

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
