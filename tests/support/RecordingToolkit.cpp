#include "support/RecordingToolkit.h"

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

QStringList RecordingToolkit::prompts() const {
    QStringList all;
    for (const auto& message : messages)
        all << message.prompt;
    return all;
}

RecordingToolkit::Guard::Guard() {
    auto recorder = std::make_unique<RecordingToolkit>();
    recorder_ = recorder.get();
    ui::installToolkit(std::move(recorder));
}

RecordingToolkit::Guard::~Guard() {
    ui::installToolkit(nullptr);
}

} // namespace testing_support
