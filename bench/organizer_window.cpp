// The organizer's own start-up in a fresh process, for comparison with floor_window: the folder given as
// the first argument is opened as src/app/main.cpp opens the working folder, the main window is shown
// maximized, and the program ends as soon as that window has been painted.
#include "mainwindow/StartUp.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <filesystem>

namespace {

// Ends the program once the window it watches has been painted.
class QuitAfterPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    QApplication app(argc, argv);
    mainwindow::useOrganizerLook();
    auto window = mainwindow::startOrganizer(std::filesystem::path(argv[1]));
    QuitAfterPaint quitAfterPaint;
    window->installEventFilter(&quitAfterPaint);
    window->showMaximized();
    return app.exec();
}
