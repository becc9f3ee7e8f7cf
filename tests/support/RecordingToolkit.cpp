/*
 * Stands in for the real toolkit so that a test runs without a person at the screen: a call is
 * recorded and then answered from a queue the test filled beforehand. Message boxes, file choosers
 * and modal dialogs have separate queues, and an empty queue gives a fixed answer instead of
 * blocking. For choosers and dialogs the whileShown hook runs before the answer is taken, so the
 * hook may still queue it. Guard puts a recorder in place and takes it out again.
 */
#include "support/RecordingToolkit.h"

#include <QAbstractButton>
#include <QDialog>

namespace testing_support {

int RecordingToolkit::msgBox(const QString& prompt, int style, const QString& title) {
    messages.push_back({prompt, style, title});
    if (!answers.empty()) {
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    return style == ui::YesNo ? ui::ResultYes : ui::ResultOk;
}

bool RecordingToolkit::startProgram(const QString& program, const QStringList& arguments,
                                    const QString& workingDirectory) {
    starts.push_back({program, arguments, workingDirectory});
    return startSucceeds;
}

namespace {

QString nextFileAnswer(std::deque<QString>& answers) {
    if (answers.empty())
        return {};
    QString answer = answers.front();
    answers.pop_front();
    return answer;
}

} // namespace

QString RecordingToolkit::chooseFileToOpen(const QString& title, const QString& folder,
                                           const QStringList& filters) {
    fileRequests.push_back({FileIntent::Open, title, folder, filters});
    if (whileShown)
        whileShown(title);
    return nextFileAnswer(fileAnswers);
}

QString RecordingToolkit::chooseFileToSave(const QString& title, const QString& proposedPath,
                                           const QStringList& filters) {
    fileRequests.push_back({FileIntent::Save, title, proposedPath, filters});
    if (whileShown)
        whileShown(title);
    return nextFileAnswer(fileAnswers);
}

// Does not call exec(), so no nested event loop runs: the answer is applied straight to the
// dialog, and the result is what accept() or reject() left there.
int RecordingToolkit::execDialog(QDialog& dialog) {
    ShownDialog shown{dialog.objectName(), dialog.windowTitle(), {}, {}, {}};
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (!button->isCheckable())
            continue;
        (button->isEnabled() ? shown.enabledChoices : shown.disabledChoices) << button->objectName();
    }
    if (whileShown)
        whileShown(dialog.objectName());
    // accept is false here, although the struct's default is true, so that an empty queue cancels.
    DialogAnswer answer{{}, false};
    if (!dialogAnswers.empty()) {
        answer = dialogAnswers.front();
        dialogAnswers.pop_front();
    }
    // Clicked as a user clicks: a disabled button takes no click, and the answer says so.
    for (const QString& name : answer.clicks) {
        // Looked up click by click, because an earlier click may enable or disable a later button.
        auto* button = dialog.findChild<QAbstractButton*>(name);
        if (!button || !button->isEnabled())
            shown.unclickable << name;
        else
            button->click();
    }
    dialogs.push_back(shown);
    if (answer.accept)
        dialog.accept();
    else
        dialog.reject();
    return dialog.result();
}

QStringList RecordingToolkit::prompts() const {
    QStringList all;
    for (const auto& message : messages)
        all << message.prompt;
    return all;
}

RecordingToolkit::Guard::Guard() {
    auto recorder = std::make_unique<RecordingToolkit>();
    // Taken before the move below gives the recorder away; the guard itself does not own it.
    recorder_ = recorder.get();
    ui::installToolkit(std::move(recorder));
}

RecordingToolkit::Guard::~Guard() {
    ui::installToolkit(nullptr);
}

} // namespace testing_support
