#include "ui/Toolkit.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <cstdio>
#include <cstdlib>

namespace ui {
namespace {

class RealToolkit final : public Toolkit {
public:
    int msgBox(const QString& prompt, int style, const QString& title) override {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(title);
        box.setText(prompt);
        box.setIcon(QMessageBox::NoIcon);
        switch (style) {
        case OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Ok);
            break;
        case YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            break;
        default:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        }
        switch (box.exec()) {
        case QMessageBox::Ok:
            return ResultOk;
        case QMessageBox::Yes:
            return ResultYes;
        case QMessageBox::No:
            return ResultNo;
        default:
            return ResultCancel;
        }
    }

    bool startProgram(const QString& program, const QStringList& arguments,
                      const QString& workingDirectory) override {
        return QProcess::startDetached(program, arguments, workingDirectory);
    }

    void endProgram() override {
        // Every write is already committed, so nothing is lost by leaving without unwinding.
        std::fflush(nullptr);
        std::_Exit(0);
    }
};

std::unique_ptr<Toolkit>& current() {
    static std::unique_ptr<Toolkit> instance = std::make_unique<RealToolkit>();
    return instance;
}

} // namespace

Toolkit& toolkit() {
    return *current();
}

std::unique_ptr<Toolkit> installToolkit(std::unique_ptr<Toolkit> replacement) {
    if (!replacement)
        replacement = std::make_unique<RealToolkit>();
    std::swap(current(), replacement);
    return replacement;
}

QString helpViewerProgram() {
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath("kestrova-help");
    if (QFileInfo(beside).isExecutable())
        return beside;
    const QString onPath = QStandardPaths::findExecutable("kestrova-help");
    return onPath.isEmpty() ? QStringLiteral("kestrova-help") : onPath;
}

void startHelp(const QString& folder) {
    toolkit().startProgram(helpViewerProgram(), {QStringLiteral("kestrova.hlp")}, folder);
}

} // namespace ui
