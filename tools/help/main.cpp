// kestrova-help FILE: shows a Kestrova 95 help file.
#include "HelpFile.h"
#include "HelpViewer.h"
#include "translations/Translations.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Comes before the viewer is built, because its constructor looks up the window and button
    // texts at once.
    translations::installForSystemLocale();
    const QStringList arguments = QCoreApplication::arguments();
    // QApplication has already taken its own options, such as -style, out of the list, so index 1
    // is the help file's name.
    const QString name = arguments.size() > 1 ? arguments.at(1) : help::kDefaultHelpFile;

    help::HelpViewer viewer;
    const QString currentDirectory = QDir::currentPath();
    const QString programDirectory = QCoreApplication::applicationDirPath();
    const QString file = help::resolveHelpFile(name, currentDirectory, programDirectory);
    if (file.isEmpty())
        viewer.showNotFound(name, help::helpFileCandidates(name, currentDirectory, programDirectory));
    else
        viewer.showFile(file);
    viewer.show();
    return app.exec();
}
