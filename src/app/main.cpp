#include "ui/KestrovaMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrova 95"));
    QApplication::setApplicationVersion(QStringLiteral("4.0"));
    auto* window = new ui::KestrovaMain;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->showMaximized();
    return app.exec();
}
