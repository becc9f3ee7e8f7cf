/*
 * Carries out the toolkit's requests with Qt dialogs and processes, and holds the one toolkit in
 * use. Callers reach it through toolkit(), which reads the holder that current() fills with the
 * real toolkit on first use; installToolkit swaps that holder's content. Starting the help viewer
 * takes the same route, so an installed replacement receives that request as well.
 */
#include "ui/Toolkit.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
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
        box.setWindowTitle(shownTitle(title));
        box.setText(prompt);
        box.setIcon(QMessageBox::NoIcon);
        // A style other than OkCancel and YesNo falls to the default and shows a lone OK button.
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
        // Translates Qt's button values into MessageResult, whose numbers callers compare. Escape
        // counts as Cancel beside OK, as No beside Yes, and as OK when that is the only button.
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
        // _Exit runs no destructors or atexit handlers and need not write out stdio buffers, hence
        // the flush before it.
        std::_Exit(0);
    }

    QString chooseFileToOpen(const QString& title, const QString& folder,
                             const QStringList& filters) override {
        QFileDialog dialog(QApplication::activeWindow(), title, folder);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        return runFileDialog(dialog, filters);
    }

    QString chooseFileToSave(const QString& title, const QString& proposedPath,
                             const QStringList& filters) override {
        // Splits the proposal: "/data/cards.vcf" opens the folder /data with cards.vcf filled in,
        // and typing just "friends" gives friends.vcf.
        const QFileInfo proposed(proposedPath);
        QFileDialog dialog(QApplication::activeWindow(), title, proposed.absolutePath());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // A name typed without an ending gets the one proposed, so the file opens in other programs.
        dialog.setDefaultSuffix(proposed.suffix());
        dialog.selectFile(proposed.fileName());
        return runFileDialog(dialog, filters);
    }

    int execDialog(QDialog& dialog) override { return dialog.exec(); }

private:
    static QString runFileDialog(QFileDialog& dialog, const QStringList& filters) {
        // Qt's own dialog looks and behaves the same on every desktop and under a plain X server.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setNameFilters(filters);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }
};

// A local static is built on first call, so the toolkit is available even to code that runs during
// static initialisation.
std::unique_ptr<Toolkit>& current() {
    static std::unique_ptr<Toolkit> instance = std::make_unique<RealToolkit>();
    return instance;
}

} // namespace

QString shownTitle(const QString& title) {
    // The organizer's own titles are known to the translation; any other stays as it is.
    return QCoreApplication::translate("ui::Toolkit", title.toUtf8().constData());
}

Toolkit& toolkit() {
    return *current();
}

// A null replacement is turned into a real toolkit before the swap, so the holder is not left
// empty. Afterwards the caller owns the previous toolkit, and references obtained earlier from
// toolkit() last only as long as that object.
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
    // With no viewer found, the bare name is still returned, leaving it to startProgram to report
    // the failure.
    return onPath.isEmpty() ? QStringLiteral("kestrova-help") : onPath;
}

void startHelp(const QString& folder) {
    toolkit().startProgram(helpViewerProgram(), {QStringLiteral("kestrova.hlp")}, folder);
}

} // namespace ui
