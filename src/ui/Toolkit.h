#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QDialog;

namespace ui {

// Message box styles and results, with the numeric values callers compare against.
enum MessageStyle { OkOnly = 0, OkCancel = 1, YesNo = 4 };
enum MessageResult { ResultOk = 1, ResultCancel = 2, ResultYes = 6, ResultNo = 7 };

// The one place that shows a message box, starts another program or ends this one.
// Tests install a recording toolkit so that nothing blocks or leaves the process.
class Toolkit {
public:
    virtual ~Toolkit() = default;

    // Modal message box; returns one of MessageResult.
    virtual int msgBox(const QString& prompt, int style, const QString& title) = 0;
    // Starts a program in a normal window without waiting; false when it could not be started.
    virtual bool startProgram(const QString& program, const QStringList& arguments,
                              const QString& workingDirectory) = 0;
    // Ends the running program at once; no closing handler runs.
    virtual void endProgram() = 0;

    // Asks for an existing file to read, starting in a folder; filters are name filters such as
    // "vCard files (*.vcf)". Returns the chosen path, or an empty text when the user cancelled.
    virtual QString chooseFileToOpen(const QString& title, const QString& folder,
                                     const QStringList& filters) = 0;
    // Asks where to write a file, proposing a path (folder and name); asks before replacing a file that
    // exists. Returns the chosen path, or an empty text when the user cancelled.
    virtual QString chooseFileToSave(const QString& title, const QString& proposedPath,
                                     const QStringList& filters) = 0;
    // Shows a dialog modally and waits until it closes; returns its result (QDialog::Accepted or
    // QDialog::Rejected). The dialog's own widgets carry the user's choices.
    virtual int execDialog(QDialog& dialog) = 0;
};

// The toolkit in use; the real one unless a test installed another.
Toolkit& toolkit();
// Replaces the toolkit in use; returns the previous one. Passing nullptr restores the real toolkit.
std::unique_ptr<Toolkit> installToolkit(std::unique_ptr<Toolkit> replacement);

inline int msgBox(const QString& prompt, int style, const QString& title) {
    return toolkit().msgBox(prompt, style, title);
}

// Titles used by the organizer's message boxes.
// The message box shows them in the user's language (context "ui::Toolkit").
inline const QString kErrorTitle =
    QStringLiteral(QT_TRANSLATE_NOOP("ui::Toolkit", "Kestrova 95 Error Message"));
// A message box title in the user's language.
QString shownTitle(const QString& title);
inline const QString kConfirmationTitle =
    QStringLiteral(QT_TRANSLATE_NOOP("ui::Toolkit", "Kestrova 95 Confirmation"));

// Starts the help viewer with the organizer's help file in the working folder, without waiting for it.
void startHelp(const QString& folder);

// The path of the help viewer program: installed beside the organizer, else found on PATH.
QString helpViewerProgram();

} // namespace ui
