#include "ui/BoundFields.h"

#include <QPointer>
#include <QScrollBar>
#include <QTextCursor>
#include <QValidator>

namespace ui {

MultiLineField::MultiLineField(QWidget* parent) : QPlainTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, &MultiLineField::enforceLimit);
}

void MultiLineField::setMaxLength(int length) {
    maxLength_ = length;
    enforceLimit();
}

QString MultiLineField::text() const {
    // The raw text keeps every character as typed (plain-text conversion turns a no-break space into a
    // space); only the separators between paragraphs and lines become line breaks.
    QString text = document()->toRawText();
    for (QChar& c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    return text;
}

void MultiLineField::setText(const QString& text) {
    if (text != this->text())
        setPlainText(text);
}

void MultiLineField::enforceLimit() {
    if (enforcing_ || maxLength_ <= 0)
        return;
    const QString text = this->text();
    if (text.size() <= maxLength_)
        return;
    enforcing_ = true;
    // Drop what went past the limit at the caret, where it was typed or pasted, and never only half of
    // a character of two UTF-16 units: the other half alone could not be stored.
    QTextCursor cursor = textCursor();
    const int excess = text.size() - maxLength_;
    const int end = cursor.position();
    int start = end - excess;
    if (start >= 0) {
        if (start > 0 && text[start].isLowSurrogate() && text[start - 1].isHighSurrogate())
            --start;
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    } else {
        QString kept = text.left(maxLength_);
        if (kept.back().isHighSurrogate())
            kept.chop(1);
        setPlainText(kept);
        cursor = textCursor();
        cursor.movePosition(QTextCursor::End);
    }
    setTextCursor(cursor);
    enforcing_ = false;
    emit textChanged();
}

namespace {

// Keeps a line edit from holding half of a character: its length limit counts UTF-16 units, so a
// character outside the Basic Multilingual Plane can be cut in two at the limit, and the half left
// alone could not be stored. Such a half is dropped.
class WholeCharacters : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& text, int& position) const override {
        for (qsizetype i = text.size() - 1; i >= 0; --i) {
            const QChar c = text[i];
            const bool half =
                (c.isHighSurrogate() && (i + 1 == text.size() || !text[i + 1].isLowSurrogate())) ||
                (c.isLowSurrogate() && (i == 0 || !text[i - 1].isHighSurrogate()));
            if (!half)
                continue;
            text.remove(i, 1);
            if (position > i)
                --position;
        }
        return Acceptable;
    }
};

// Keeps one widget and one buffer field in step, without echoing a refresh back into the buffer.
template <typename Widget, typename Signal>
void bindGeneric(Widget* widget, store::RecordSource& source, const QString& field, Signal changed) {
    const std::string name = field.toStdString();
    auto refreshing = std::make_shared<bool>(false);
    QPointer<Widget> guarded(widget);
    auto refresh = [guarded, &source, name, refreshing] {
        if (!guarded)
            return;
        *refreshing = true;
        guarded->setText(QString::fromStdString(source.field(name)));
        *refreshing = false;
    };
    const int id = source.addListener(refresh);
    QObject::connect(widget, &QObject::destroyed, [&source, id] { source.removeListener(id); });
    QObject::connect(widget, changed, widget, [widget, &source, name, refreshing] {
        if (*refreshing)
            return;
        source.setField(name, textOf(widget).toStdString());
    });
    refresh();
}

} // namespace

void bindField(QLineEdit* widget, store::RecordSource& source, const QString& field) {
    keepWholeCharacters(widget);
    bindGeneric(widget, source, field, &QLineEdit::textChanged);
}

void bindField(MultiLineField* widget, store::RecordSource& source, const QString& field) {
    bindGeneric(widget, source, field, &QPlainTextEdit::textChanged);
}

void keepWholeCharacters(QLineEdit* widget) {
    if (!widget->validator())
        widget->setValidator(new WholeCharacters(widget));
}

QString textOf(const QWidget* widget) {
    if (auto line = qobject_cast<const QLineEdit*>(widget))
        return line->text();
    if (auto multi = qobject_cast<const MultiLineField*>(widget))
        return multi->text();
    return {};
}

bool setTextOf(QWidget* widget, const QString& text) {
    if (auto line = qobject_cast<QLineEdit*>(widget)) {
        line->setText(text);
        return true;
    }
    if (auto multi = qobject_cast<MultiLineField*>(widget)) {
        multi->setText(text);
        return true;
    }
    return false;
}

bool isTextField(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const MultiLineField*>(widget);
}

} // namespace ui
