#include "mainwindow/EndSignals.h"
#include "mainwindow/SingleInstance.h"
#include "mainwindow/StartUp.h"
#include "store/Database.h"
#include "translations/Translations.h"
#include "ui/Log.h"

#include <QApplication>
#include <QScreen>
#include <filesystem>
#include <system_error>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrova 95"));
    QApplication::setApplicationVersion(QStringLiteral("4.0"));
    translations::installForSystemLocale();
    mainwindow::useOrganizerLook();
    ui::logStoreFailures();
    // The working folder is read once; everything that needs it is handed it from here.
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (error)
        qCWarning(kestrovaLog) << "The working folder cannot be read:" << error.message().c_str();
    // One organizer per database file: a second start brings the first one's window forward instead.
    const auto claim = mainwindow::SingleInstance::claim(store::resolveDatabasePath(folder));
    if (!claim)
        return 0;
    // SIGTERM, SIGHUP and SIGINT write what the user did before the program ends.
    mainwindow::CleanEnd::install();
    mainwindow::KestrovaMain* window = mainwindow::startOrganizer(folder).release();
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Fill the screen even where no window manager handles the maximized state.
    if (const QScreen* screen = window->screen())
        window->setGeometry(screen->availableGeometry());
    window->showMaximized();
    claim->setWindow(window);
    return app.exec();
}
