#include "ui/BoundFields.h"

#include <QPointer>
#include <QScrollBar>
#include <QTextCursor>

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

void MultiLineField::setText(const QString& text) {
    if (text != toPlainText())
        setPlainText(text);
}

void MultiLineField::enforceLimit() {
    if (enforcing_ || maxLength_ <= 0)
        return;
    const QString text = toPlainText();
    if (text.size() <= maxLength_)
        return;
    enforcing_ = true;
    // Drop what went past the limit at the caret, where it was typed or pasted.
    QTextCursor cursor = textCursor();
    const int excess = text.size() - maxLength_;
    const int end = cursor.position();
    const int start = std::max(0, end - excess);
    if (end - start == excess) {
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    } else {
        setPlainText(text.left(maxLength_));
        cursor = textCursor();
        cursor.movePosition(QTextCursor::End);
    }
    setTextCursor(cursor);
    enforcing_ = false;
    emit textChanged();
}

namespace {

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
    bindGeneric(widget, source, field, &QLineEdit::textChanged);
}

void bindField(MultiLineField* widget, store::RecordSource& source, const QString& field) {
    bindGeneric(widget, source, field, &QPlainTextEdit::textChanged);
}

QString textOf(const QWidget* widget) {
    if (auto line = qobject_cast<const QLineEdit*>(widget))
        return line->text();
    if (auto multi = qobject_cast<const MultiLineField*>(widget))
        return multi->toPlainText();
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
