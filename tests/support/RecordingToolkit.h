#pragma once

#include "ui/Toolkit.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace testing_support {

// A toolkit that answers message boxes from a queue, records every box, program start and program end,
// and never blocks. Install it with RecordingToolkit::install(); the returned guard restores the real one.
class RecordingToolkit : public ui::Toolkit {
public:
    struct Message {
        QString prompt;
        int style;
        QString title;
    };
    struct Start {
        QString program;
        QStringList arguments;
        QString workingDirectory;
    };
    enum class FileIntent { Open, Save };
    // A file chooser that was shown: what it asked for, where it started (a folder, or the proposed
    // path when saving) and its name filters.
    struct FileRequest {
        FileIntent intent;
        QString title;
        QString startPath;
        QStringList filters;
    };
    // How the next modal dialog is answered: the checkable buttons to click, by object name and in order,
    // then OK (accept) or Cancel.
    struct DialogAnswer {
        QStringList clicks;
        bool accept = true;
    };
    // A modal dialog that was shown: its object name and title, the object names of its checkable buttons
    // that could be chosen and of those that could not (disabled) as it opened, and any button of the
    // answer that was missing or disabled.
    struct ShownDialog {
        QString name;
        QString title;
        QStringList enabledChoices;
        QStringList disabledChoices;
        QStringList unclickable;
    };

    int msgBox(const QString& prompt, int style, const QString& title) override;
    bool startProgram(const QString& program, const QStringList& arguments,
                      const QString& workingDirectory) override;
    void endProgram() override { ++ends; }
    QString chooseFileToOpen(const QString& title, const QString& folder,
                             const QStringList& filters) override;
    QString chooseFileToSave(const QString& title, const QString& proposedPath,
                             const QStringList& filters) override;
    int execDialog(QDialog& dialog) override;

    // Answers for the next message boxes, in order; when the queue is empty a box answers OK (or Yes
    // for a Yes/No box).
    std::deque<int> answers;
    std::vector<Message> messages;
    std::vector<Start> starts;
    int ends = 0;
    bool startSucceeds = true;

    // Answers for the next file choosers, in order: a path, or an empty text for Cancel. When the queue is
    // empty a chooser is cancelled.
    std::deque<QString> fileAnswers;
    std::vector<FileRequest> fileRequests;
    // Answers for the next modal dialogs, in order; when the queue is empty a dialog is cancelled.
    std::deque<DialogAnswer> dialogAnswers;
    std::vector<ShownDialog> dialogs;

    // Runs while a file chooser or modal dialog is shown, before it is answered: what happens in the
    // program while the user looks at it. Told the chooser's title or the dialog's object name.
    std::function<void(const QString& shown)> whileShown;

    QStringList prompts() const;

    // Installs a fresh recorder as the toolkit in use until the guard goes out of scope.
    class Guard {
    public:
        Guard();
        ~Guard();
        RecordingToolkit& operator*() const { return *recorder_; }
        RecordingToolkit* operator->() const { return recorder_; }

    private:
        RecordingToolkit* recorder_;
    };
};

} // namespace testing_support
