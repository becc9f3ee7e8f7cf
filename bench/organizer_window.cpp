// The organizer's own start-up in a fresh process, for comparison with floor_window: the folder given as
// the first argument is opened as src/app/main.cpp opens the working folder, the main window is shown
// maximized, and the program ends as soon as that window has been painted.
#include "QuitAfterPaint.h"
#include "mainwindow/StartUp.h"

#include <QApplication>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    QApplication app(argc, argv);
    mainwindow::useOrganizerLook();
    auto window = mainwindow::startOrganizer(std::filesystem::path(argv[1]));
    bench::QuitAfterPaint quitAfterPaint;
    window->installEventFilter(&quitAfterPaint);
    window->showMaximized();
    return app.exec();
}
