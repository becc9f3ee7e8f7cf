#include "mainwindow/KeyPreview.h"

#include "ui/Toolkit.h"

#include <QApplication>
#include <QKeyEvent>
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

} // namespace

bool KeyPreviewFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window_)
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
