#include "mainwindow/StartUp.h"

#include "mainwindow/HelpKey.h"
#include "mainwindow/KestrovaLoad.h"
#include "store/IntegrityCheck.h"
#include "store/TemporaryCopies.h"
#include "ui/Toolkit.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QTimer>

namespace mainwindow {

void useOrganizerFont() {
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 8));
}

std::unique_ptr<KestrovaMain> startOrganizer(const std::filesystem::path& folder) {
    // Copies a restore left behind when it was cut off go first, so they never fill the folder.
    store::removeStaleCopies(folder);
    // The whole-file check reads every page; it runs behind the window, and writes wait for it.
    std::shared_ptr<store::CheckedFiles> remembered;
    if (auto list = store::CheckedFiles::defaultLocation())
        remembered = std::make_shared<store::CheckedFiles>(*list);
    auto opened = store::openOrganizerDatabase(folder, store::WholeFileCheck::Deferred, remembered);
    if (!opened.problem.empty())
        ui::msgBox(QString::fromStdString(opened.problem), ui::OkOnly, ui::kErrorTitle);

    KestrovaLoad splash;
    splash.showCoveringScreen();
    QApplication::processEvents();

    HelpKeyFilter::install(QFile::decodeName(folder.string().c_str()));
    auto window = std::make_unique<KestrovaMain>(opened.connection, folder);
    window->positionAndApplySettings();
    splash.close();
    // The check reads the whole file; it waits until the window has shown and settled, and a write
    // made before then runs it at once.
    QTimer::singleShot(std::chrono::milliseconds(500), window.get(), &KestrovaMain::startWholeFileCheck);
    return window;
}

} // namespace mainwindow
