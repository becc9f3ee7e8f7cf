#pragma once

#include "store/IntegrityCheck.h"
#include "ui/RunThenCallback.h"

#include <QObject>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QEventLoop;

namespace ui {

// Runs a file's deferred whole-file check on a worker while the window is in use, and tells the
// window's thread when the check finds the file damaged. Writes wait for the check in the store, so
// nothing reaches a damaged file whichever thread decides it. A file remembered as checked is still read
// whole, later and at low priority, so damage that kept its stamp is found in the same session.
class WholeFileCheckRunner {
public:
    // How long after start() a remembered file's confirmation begins: the window is in use by then.
    static constexpr std::chrono::milliseconds kConfirmAfter{5000};

    // onFailed runs on context's thread with the problem ("it is damaged"), at most once.
    WholeFileCheckRunner(std::shared_ptr<store::IntegrityCheck> check, QObject* context,
                         std::function<void(const std::string&)> onFailed);
    // Stops a check in progress and waits for the worker: the program can end at once.
    ~WholeFileCheckRunner();
    WholeFileCheckRunner(const WholeFileCheckRunner&) = delete;
    WholeFileCheckRunner& operator=(const WholeFileCheckRunner&) = delete;

    // A pending check starts reading at once; a remembered file's confirmation after confirmAfter.
    void start(std::chrono::milliseconds confirmAfter = kConfirmAfter);
    // Waits until the check has decided (running it on this thread when no worker started) and hands a
    // failure to onFailed now rather than through the event queue.
    void settle();
    // Waits until a pending check is decided, starting its worker when none runs, while context's thread
    // goes on handling its events except the user's input (timers, painting). A failure decided meanwhile
    // is told only after the wait, through the event queue, so nothing is let go under the caller.
    void waitForDecision();

private:
    void startJob(std::chrono::milliseconds confirmAfter);
    void jobEnded(const JobResult<store::IntegrityCheck::State>& result);
    void tellIfFailed();

    std::shared_ptr<store::IntegrityCheck> check_;
    QObject* context_;
    std::function<void(const std::string&)> onFailed_;
    bool told_ = false;
    // The waits in progress, innermost last; the decision ends all of them.
    std::vector<QEventLoop*> waits_;
    bool failureHeld_ = false;
    // Last, so the worker is stopped and waited for before anything it reports to goes.
    JobHandle job_;
};

} // namespace ui
