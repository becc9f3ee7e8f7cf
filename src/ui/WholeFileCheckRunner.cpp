#include "ui/WholeFileCheckRunner.h"

#include <QEventLoop>
#include <condition_variable>
#include <mutex>

namespace ui {
namespace {

using State = store::IntegrityCheck::State;

// A confirmation that gave way to a save is tried again after this pause.
constexpr std::chrono::seconds kRetryAfter{3};

// Sleeps on the worker for the pause given; false when stop was asked meanwhile.
bool pauseUnlessStopped(const std::stop_token& stop, std::chrono::milliseconds pause) {
    std::mutex mutex;
    std::condition_variable_any never;
    std::unique_lock lock(mutex);
    never.wait_for(lock, stop, pause, [] { return false; });
    return !stop.stop_requested();
}

} // namespace

WholeFileCheckRunner::WholeFileCheckRunner(std::shared_ptr<store::IntegrityCheck> check, QObject* context,
                                           std::function<void(const std::string&)> onFailed)
    : check_(std::move(check)), context_(context), onFailed_(std::move(onFailed)) {
    // The deciding thread may be the worker, or the window's own when a write could not wait.
    check_->setListener([this](State state) {
        if (state == State::Failed)
            QMetaObject::invokeMethod(
                context_, [this] { tellIfFailed(); }, Qt::QueuedConnection);
    });
}

WholeFileCheckRunner::~WholeFileCheckRunner() {
    job_.reset();
    check_->setListener(nullptr);
}

void WholeFileCheckRunner::start(std::chrono::milliseconds confirmAfter) {
    if (!job_.holdsJob())
        startJob(confirmAfter);
}

void WholeFileCheckRunner::startJob(std::chrono::milliseconds confirmAfter) {
    if (check_->state() == State::Pending) {
        job_ = runThenCallback(
            context_, [check = check_](std::stop_token stop) { return check->run(stop); },
            [this](const JobResult<State>& result) { jobEnded(result); });
    } else if (check_->confirmationDue()) {
        job_ = runThenCallback(
            context_,
            [check = check_, confirmAfter](std::stop_token stop) {
                if (!pauseUnlessStopped(stop, confirmAfter))
                    return State::Pending;
                // The window and its saves come first: this reading only uses what is left over.
                store::lowerThisThreadsPriority();
                for (;;) {
                    const State state = check->confirmRemembered(stop);
                    if (state != State::Pending || !pauseUnlessStopped(stop, kRetryAfter))
                        return state;
                }
            },
            [this](const JobResult<State>& result) { jobEnded(result); });
    }
}

void WholeFileCheckRunner::jobEnded(const JobResult<State>& result) {
    job_.reset();
    // A worker that failed (no memory for the check) leaves the check to the writes, which run it.
    for (QEventLoop* wait : waits_)
        wait->quit();
    if (result.succeeded() && *result.value == State::Failed)
        tellIfFailed();
}

void WholeFileCheckRunner::settle() {
    check_->run();
    check_->confirmRemembered();
    tellIfFailed();
}

void WholeFileCheckRunner::waitForDecision() {
    if (check_->state() != State::Pending)
        return;
    if (!job_.holdsJob())
        startJob(std::chrono::milliseconds::zero());
    if (!job_.holdsJob())
        return;
    QEventLoop loop;
    waits_.push_back(&loop);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    waits_.pop_back();
    if (waits_.empty() && failureHeld_) {
        failureHeld_ = false;
        QMetaObject::invokeMethod(
            context_, [this] { tellIfFailed(); }, Qt::QueuedConnection);
    }
}

void WholeFileCheckRunner::tellIfFailed() {
    if (told_ || check_->state() != State::Failed)
        return;
    if (!waits_.empty()) {
        // A save is on the stack below the wait: what the failure lets go of must outlive it.
        failureHeld_ = true;
        return;
    }
    told_ = true;
    onFailed_(check_->problem());
}

} // namespace ui
