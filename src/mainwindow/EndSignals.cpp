#include "mainwindow/EndSignals.h"

#include "mainwindow/KestrovaMain.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace mainwindow {
namespace {

int signalPipe[2] = {-1, -1};

// Only async-signal-safe work here: the event loop does the rest.
void onSignal(int number) {
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

} // namespace

CleanEnd::CleanEnd(int readEnd, QObject* parent)
    : QObject(parent), notifier_(new QSocketNotifier(readEnd, QSocketNotifier::Read, this)) {
    connect(notifier_, &QSocketNotifier::activated, this, [this, readEnd] {
        char byte = 0;
        [[maybe_unused]] const auto read = ::read(readEnd, &byte, 1);
        endNow();
    });
}

bool CleanEnd::install() {
    static CleanEnd* installed = nullptr;
    if (installed)
        return true;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return false;
    installed = new CleanEnd(signalPipe[0], app);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : {SIGTERM, SIGHUP, SIGINT})
        sigaction(number, &action, nullptr);
    return true;
}

void CleanEnd::endNow() {
    // Nobody is there to answer a box: each main window writes what it can (its pending edits, the
    // settings, those of the Options window too) and says on the standard error what it could not.
    // Found first: ending one window deletes others (its Options and Print windows).
    QList<QPointer<KestrovaMain>> mainWindows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<KestrovaMain*>(window))
            mainWindows << main;
    bool allWritten = true;
    for (const QPointer<KestrovaMain>& main : std::as_const(mainWindows))
        if (main)
            allWritten = main->endWithoutTheUser() && allWritten;
    QApplication::closeAllWindows();
    // Every event loop ends, also that of a dialog or box open at the time.
    QCoreApplication::exit(allWritten ? 0 : kEndedWithChangesLost);
}

} // namespace mainwindow
