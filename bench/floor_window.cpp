// The floor for the organizer's start-up: a fresh process that shows one Qt Widgets window holding a
// label and ends as soon as that window has been painted. bench_startup_floor times it from the start of
// the process to its end. With --maximized the window fills the screen, as the organizer's windows do.
#include "QuitAfterPaint.h"

#include <QApplication>
#include <QLabel>
#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Kestrova 95"));
    bench::QuitAfterPaint quitAfterPaint;
    window.installEventFilter(&quitAfterPaint);
    if (argc > 1 && std::strcmp(argv[1], "--maximized") == 0)
        window.showMaximized();
    else
        window.show();
    return app.exec();
}
