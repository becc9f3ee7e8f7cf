#include "editing/ClipboardCommands.h"

#include "ui/BoundFields.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTextCursor>

namespace editing {
namespace {

// The main window's active control: the widget with the focus when it belongs to the main window,
// else the one that last had the focus there.
QWidget* activeControl(const ui::MainState& state) {
    QMainWindow* window = state.window();
    if (!window)
        return nullptr;
    QWidget* focused = QApplication::focusWidget();
    if (focused && focused->window() == window)
        return focused;
    return window->focusWidget();
}

// The active control when it is a text field; nullptr for any other control or none.
QWidget* activeTextField(const ui::MainState& state) {
    QWidget* control = activeControl(state);
    return ui::isTextField(control) ? control : nullptr;
}

QString selectedText(QWidget* field) {
    if (auto* line = qobject_cast<QLineEdit*>(field))
        return line->selectedText();
    if (auto* multi = qobject_cast<ui::MultiLineField*>(field))
        // The text as stored, with real line breaks and nothing put in only for display.
        return multi->selectedText();
    return {};
}

// Replaces the selection with the text, or inserts it at the caret. The field's own editing keeps its
// length limit and reports the change, so the bound record buffer receives it.
void replaceSelection(QWidget* field, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->insert(text);
    else if (auto* multi = qobject_cast<ui::MultiLineField*>(field))
        multi->insertPlainText(text);
}

bool hasSelection(QWidget* field) {
    if (auto* line = qobject_cast<QLineEdit*>(field))
        return line->hasSelectedText();
    if (auto* multi = qobject_cast<ui::MultiLineField*>(field))
        return multi->textCursor().hasSelection();
    return false;
}

} // namespace

void ClipboardCommands::cut() {
    QWidget* field = activeTextField(state_);
    if (!field)
        return;
    QGuiApplication::clipboard()->setText(selectedText(field));
    // Only the selection goes; with nothing selected the field keeps its text.
    if (hasSelection(field))
        replaceSelection(field, QString());
}

void ClipboardCommands::copy() {
    if (QWidget* field = activeTextField(state_))
        QGuiApplication::clipboard()->setText(selectedText(field));
}

void ClipboardCommands::paste() {
    if (QWidget* field = activeTextField(state_))
        replaceSelection(field, QGuiApplication::clipboard()->text());
}

} // namespace editing
