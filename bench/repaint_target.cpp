// The organizer as click_repaint drives it from outside: the folder given as the first argument is opened
// as src/app/main.cpp opens the working folder and the main window is shown maximized; the Search tab's
// inputs are set to a containing search of the Phone/Address Book alone for the phrase given as the
// second argument. After the first paint it prints, one per line, the X window and the places of the
// controls that click_repaint clicks and watches, in the window's own coordinates and the screen's:
//
//     window <id>
//     control <name> <screen x> <screen y> <x> <y> <width> <height>
//     ready
//
// and then runs until its standard input closes or it is told to end.
#include "mainwindow/StartUp.h"
#include "search/SearchTab.h"
#include "ui/MainState.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSocketNotifier>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

void printPlace(const QString& name, const QWidget* widget, const QRect& inWidget) {
    const QWidget* window = widget->window();
    const QPoint topLeft = widget->mapTo(window, inWidget.topLeft());
    const QPoint onScreen = widget->mapToGlobal(inWidget.center());
    std::printf("control %s %d %d %d %d %d %d\n", qPrintable(name), onScreen.x(), onScreen.y(), topLeft.x(),
                topLeft.y(), inWidget.width(), inWidget.height());
}

// Prints once, after the window's first paint.
class PrintAfterPaint : public QObject {
public:
    explicit PrintAfterPaint(mainwindow::KestrovaMain& window) : window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !printed_) {
            printed_ = true;
            QTimer::singleShot(0, this, [this] { print(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void print() {
        std::printf("window %llu\n", static_cast<unsigned long long>(window_.winId()));
        for (const char* name :
             {"Data1First", "Data1Previous", "Data1Next", "Data1Last", "Text1", "List1", "Command1"}) {
            const auto* control = window_.findChild<QWidget*>(QLatin1String(name));
            if (control)
                printPlace(QLatin1String(name), control, control->rect());
        }
        QTabWidget* tabs = window_.state().tabs();
        for (int i = 0; i < tabs->count(); ++i)
            printPlace(QStringLiteral("tab%1").arg(i), tabs->tabBar(), tabs->tabBar()->tabRect(i));
        // The page below the tab captions, which every tab change repaints.
        QWidget* page = tabs->currentWidget();
        printPlace(QStringLiteral("page"), page, page->rect());
        std::printf("ready\n");
        std::fflush(stdout);
    }

    mainwindow::KestrovaMain& window_;
    bool printed_ = false;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    QApplication app(argc, argv);
    mainwindow::useOrganizerLook();
    // A caret that blinks would count as a repaint long after the click.
    QApplication::setCursorFlashTime(0);
    auto window = mainwindow::startOrganizer(std::filesystem::path(argv[1]));
    for (const char* box : {"Check1", "Check2", "Check3"})
        window->findChild<QAbstractButton*>(QLatin1String(box))->setChecked(box[5] == '1');
    window->findChild<QAbstractButton*>(QStringLiteral("Option1"))->setChecked(true);
    window->findChild<QLineEdit*>(QStringLiteral("textsearch"))->setText(QString::fromLocal8Bit(argv[2]));
    PrintAfterPaint printer(*window);
    window->installEventFilter(&printer);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char byte = 0;
        if (read(STDIN_FILENO, &byte, 1) <= 0)
            app.quit();
    });
    // Xvfb has no window manager to maximize it: the window is given the screen's size itself.
    if (const QScreen* screen = window->screen())
        window->setGeometry(screen->availableGeometry());
    window->showMaximized();
    return app.exec();
}
