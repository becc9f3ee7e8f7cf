#include "mainwindow/StartUp.h"

#include "mainwindow/HelpKey.h"
#include "mainwindow/KestrovaLoad.h"
#include "store/TemporaryCopies.h"
#include "ui/Toolkit.h"

#include <QApplication>
#include <QFile>
#include <QFont>

namespace mainwindow {

void useOrganizerFont() {
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 8));
}

std::unique_ptr<KestrovaMain> startOrganizer(const std::filesystem::path& folder) {
    // Copies a restore left behind when it was cut off go first, so they never fill the folder.
    store::removeStaleCopies(folder);
    auto opened = store::openOrganizerDatabase(folder);
    if (!opened.problem.empty())
        ui::msgBox(QString::fromStdString(opened.problem), ui::OkOnly, ui::kErrorTitle);

    KestrovaLoad splash;
    splash.showCoveringScreen();
    QApplication::processEvents();

    HelpKeyFilter::install(QFile::decodeName(folder.string().c_str()));
    auto window = std::make_unique<KestrovaMain>(opened.connection, folder);
    window->positionAndApplySettings();
    splash.close();
    return window;
}

} // namespace mainwindow
