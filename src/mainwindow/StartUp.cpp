#include "mainwindow/StartUp.h"

#include "mainwindow/HeapBounds.h"
#include "mainwindow/HelpKey.h"
#include "mainwindow/KestrovaLoad.h"
#include "mainwindow/OrganizerStyle.h"
#include "store/IntegrityCheck.h"
#include "store/LastBackupFolder.h"
#include "store/TemporaryCopies.h"
#include "ui/LocalPath.h"
#include "ui/StoreMessages.h"
#include "ui/Toolkit.h"

#include <QApplication>
#include <QFont>
#include <QTimer>
#include <fontconfig/fontconfig.h>
#include <thread>

namespace mainwindow {

void useOrganizerLook() {
    QApplication::setStyle(new OrganizerStyle(QApplication::style()->name()));
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 8));
}

std::unique_ptr<KestrovaMain> startOrganizer(const std::filesystem::path& folder) {
    // The splash window's text needs the system's font configuration. Reading it (fontconfig's files and
    // caches: 7 ms and more) goes on beside opening the file and building the splash window; fontconfig
    // is safe from several threads, and if Qt asks first it waits or reads it itself.
    std::jthread fontConfiguration([] { FcInit(); });
    keepLargeBlocksInHeap();
    // Copies a restore or the last backup left behind when it was cut off go first, so they never fill
    // the folder.
    store::removeStaleCopies(folder);
    if (const auto backups = store::lastBackupFolder())
        store::removeStaleCopies(*backups);
    // The whole-file check reads every page; it runs behind the window, and writes wait for it.
    std::shared_ptr<store::CheckedFiles> remembered;
    if (auto list = store::CheckedFiles::defaultLocation())
        remembered = std::make_shared<store::CheckedFiles>(*list);
    auto opened = store::openOrganizerDatabase(folder, store::WholeFileCheck::Deferred, remembered);
    if (!opened.problem.empty()) {
        QString message = ui::storeMessageText(opened.problem);
        // A newcomer started in a folder without an organizer learns how to make one.
        if (!std::filesystem::exists(store::resolveDatabasePath(folder)))
            message += QCoreApplication::translate(
                           "mainwindow::StartUp",
                           " To start a new organizer there, run: kestrova-newdb \"%1\" (Kestrova 95 "
                           "on the desktop menu makes one in ~/Kestrova by itself).")
                           .arg(ui::qtPath(folder));
        ui::msgBox(message, ui::OkOnly, ui::kErrorTitle);
    }

    KestrovaLoad splash;
    splash.showCoveringScreen();
    QApplication::processEvents();

    HelpKeyFilter::install(ui::qtPath(folder));
    auto window = std::make_unique<KestrovaMain>(opened.connection, folder);
    window->positionAndApplySettings();
    splash.close();
    // The check reads the whole file; it waits until the window has shown and settled, and a write
    // made before then runs it at once.
    QTimer::singleShot(std::chrono::milliseconds(500), window.get(), &KestrovaMain::startWholeFileCheck);
    return window;
}

} // namespace mainwindow
