#include "mainwindow/HelpKey.h"

#include "ui/Toolkit.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace mainwindow {

HelpKeyFilter::HelpKeyFilter(QString folder, QObject* parent) : QObject(parent), folder_(std::move(folder)) {}

void HelpKeyFilter::install(const QString& folder) {
    static HelpKeyFilter* installed = nullptr;
    if (installed) {
        installed->folder_ = folder;
        return;
    }
    if (!QCoreApplication::instance())
        return;
    installed = new HelpKeyFilter(folder, QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(installed);
}

bool HelpKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    // A key press reaches a widget only when no shortcut took it, so the main window's Help command
    // still answers F1 there.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
        return false;
    ui::startHelp(folder_);
    return true;
}

} // namespace mainwindow
