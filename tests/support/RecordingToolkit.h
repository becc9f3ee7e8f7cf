#pragma once

#include "ui/Toolkit.h"

#include <QString>
#include <QStringList>
#include <deque>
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

    int msgBox(const QString& prompt, int style, const QString& title) override;
    bool startProgram(const QString& program, const QStringList& arguments,
                      const QString& workingDirectory) override;
    void endProgram() override { ++ends; }

    // Answers for the next message boxes, in order; when the queue is empty a box answers OK (or Yes
    // for a Yes/No box).
    std::deque<int> answers;
    std::vector<Message> messages;
    std::vector<Start> starts;
    int ends = 0;
    bool startSucceeds = true;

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
