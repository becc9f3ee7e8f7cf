// The organizer as main starts it, over the folder it runs in, with the toolkit recorded: it prints
// "ready" once its window is shown (minimized, so that coming forward shows), "brought forward" with the
// window's state when a later start asks for it, and, when it is itself the later start, the messages it
// told the person. Started with "--unload-on-input", the first line on its standard input unloads its
// window (as Backup/Restore does before it starts the organizer anew; it then says "unloaded") and the
// next one ends it.
#include "mainwindow/SingleInstance.h"
#include "mainwindow/StartUp.h"
#include "store/Database.h"
#include "support/RecordingToolkit.h"

#include <QApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <unistd.h>

namespace {

void say(const QString& line) {
    std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    testing_support::RecordingToolkit::Guard toolkit;
    const std::filesystem::path folder = std::filesystem::current_path();
    const auto claim = mainwindow::SingleInstance::claim(store::resolveDatabasePath(folder));
    if (!claim) {
        for (const QString& prompt : toolkit->prompts())
            say(QStringLiteral("told: ") + prompt);
        return 0;
    }
    auto window = mainwindow::startOrganizer(folder);
    window->showMinimized();
    QObject::connect(claim.get(), &mainwindow::SingleInstance::broughtForward, [&window] {
        say(QStringLiteral("brought forward, minimized %1").arg(window->isMinimized()));
    });
    // A request that came while the window was being built is applied here.
    claim->setWindow(window.get());
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    if (app.arguments().contains(QStringLiteral("--unload-on-input"))) {
        input.setEnabled(true);
        // As with the Backup/Restore window open, the program goes on without its main window.
        QApplication::setQuitOnLastWindowClosed(false);
    } else {
        input.setEnabled(false);
    }
    QObject::connect(&input, &QSocketNotifier::activated, [&window, &input] {
        char line[64];
        if (::read(STDIN_FILENO, line, sizeof line) <= 0 || !window) {
            input.setEnabled(false);
            QApplication::quit();
            return;
        }
        window.reset();
        say(QStringLiteral("unloaded"));
    });
    say(QStringLiteral("ready"));
    return app.exec();
}
