// The floor for the organizer's start-up: a fresh process that shows one Qt Widgets window holding a
// label and ends as soon as that window has been painted. bench_startup_floor times it from the start of
// the process to its end. With --maximized the window fills the screen, as the organizer's windows do.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <cstring>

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
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Kestrova 95"));
    QuitAfterPaint quitAfterPaint;
    window.installEventFilter(&quitAfterPaint);
    if (argc > 1 && std::strcmp(argv[1], "--maximized") == 0)
        window.showMaximized();
    else
        window.show();
    return app.exec();
}
