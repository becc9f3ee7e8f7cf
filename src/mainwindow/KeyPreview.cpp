#include "mainwindow/KeyPreview.h"

#include "ui/Toolkit.h"

#include <QApplication>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace mainwindow {

KeyPreviewFilter::KeyPreviewFilter(ui::MainState& state, QWidget* window)
    : QObject(window), state_(state), window_(window) {
    qApp->installEventFilter(this);
}

KeyPreviewFilter::~KeyPreviewFilter() {
    qApp->removeEventFilter(this);
}

namespace {

bool producesCharacter(const QKeyEvent* key) {
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return false;
    default:
        return !key->text().isEmpty();
    }
}

// Text that reaches a field by other ways than a key press: composed with dead keys or an input method,
// dropped, or pasted from the X11 selection with the middle button.
bool bringsTextOtherwise(const QEvent* event) {
    switch (event->type()) {
    case QEvent::InputMethod: {
        const auto* input = static_cast<const QInputMethodEvent*>(event);
        return !input->commitString().isEmpty() || !input->preeditString().isEmpty() ||
               input->replacementLength() != 0;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return static_cast<const QMouseEvent*>(event)->button() == Qt::MiddleButton;
    default:
        return false;
    }
}

} // namespace

bool KeyPreviewFilter::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window_)
        return false;
    if (state_.keyPreview() && bringsTextOtherwise(event)) {
        // In browse mode nothing but the menu commands changes a field.
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)
            static_cast<QDropEvent*>(event)->ignore();
        return true;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::ShortcutOverride) {
        const QKeySequence pressed(key->keyCombination());
        for (const QKeySequence& shortcut : commandShortcuts_) {
            if (shortcut.matches(pressed) == QKeySequence::ExactMatch) {
                // Not taken by the field: the shortcut goes on to the menu command.
                event->ignore();
                return true;
            }
        }
        return false;
    }
    if (!state_.keyPreview() || !producesCharacter(key))
        return false;
    keyHandler(key->text());
    return true;
}

void KeyPreviewFilter::keyHandler(const QString& character) {
    if (character == QLatin1String("p"))
        ui::startHelp(state_.folderPath());
}

} // namespace mainwindow
