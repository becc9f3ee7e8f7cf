/*
 * Runs one piece of work on its own thread and lets a stop request reach into SQLite calls. The
 * worker records its end in two steps under the mutex: finished_ once the work is over, told_ once
 * the Ended call has returned, and wait() waits for the second. StopOnToken ties a stop token to
 * SQLite's progress and busy handlers for as long as it lives.
 */
#include "store/BackgroundJob.h"

#include <chrono>
#include <new>
#include <sqlite3.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace store {

std::string failureText(std::exception_ptr thrown) {
    try {
        std::rethrow_exception(thrown);
    } catch (const std::bad_alloc&) {
        return "there was not enough memory";
    } catch (const std::exception& failure) {
        const std::string what = failure.what();
        return what.empty() ? "an unexpected failure stopped it" : what;
    } catch (...) {
        return "an unexpected failure stopped it";
    }
}

BackgroundJob::BackgroundJob(Work work, Ended ended)
    : thread_([this, work = std::move(work), ended = std::move(ended)] { runOnWorker(work, ended); }) {}

BackgroundJob::~BackgroundJob() {
    // The stop comes before the join; the other way round, the join would sit through the whole
    // work.
    stop_.request_stop();
    if (thread_.joinable())
        thread_.join();
}

void BackgroundJob::runOnWorker(const Work& work, const Ended& ended) {
    std::string failure;
    try {
        if (work)
            work(stop_.get_token());
    } catch (...) {
        failure = failureText(std::current_exception());
    }
    {
        // Both fields change under one lock, so whoever sees finished() true also finds the
        // failure text. The lock is released before ended runs, which may therefore call
        // finished() or failure() without deadlock.
        std::lock_guard lock(mutex_);
        finished_ = true;
        failure_ = failure;
    }
    if (ended) {
        try {
            ended(failure);
        } catch (...) {
            // Handing the news on failed (no memory left for it): the owner still sees finished().
        }
    }
    {
        std::lock_guard lock(mutex_);
        told_ = true;
    }
    endedChanged_.notify_all();
}

bool BackgroundJob::finished() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

// Must not be called from the Ended call: told_ is set only after that returns, so it would wait
// for itself.
void BackgroundJob::wait() const {
    std::unique_lock lock(mutex_);
    endedChanged_.wait(lock, [this] { return told_; });
}

std::string BackgroundJob::failure() const {
    std::lock_guard lock(mutex_);
    return failure_;
}

void lowerThisThreadsPriority() {
#ifdef SYS_gettid
    // Best effort: a thread that keeps its priority still does its work.
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
#endif
}

namespace {

// SQLite's program steps between two looks at the token: well under a millisecond of work.
constexpr int kStepsBetweenLooks = 1000;

// A result other than zero makes SQLite interrupt the running statement.
int stopAsked(void* token) {
    return static_cast<const std::stop_token*>(token)->stop_requested() ? 1 : 0;
}

constexpr auto kLockPause = std::chrono::milliseconds(2);
// 2500 pauses of 2 ms make 5000 ms, the longest wait for a lock apart from sleeping overhead.
constexpr int kLockPauses = 2500;

int waitForLockUnlessStopped(void* token, int timesWaited) {
    if (static_cast<const std::stop_token*>(token)->stop_requested() || timesWaited >= kLockPauses)
        return 0;
    std::this_thread::sleep_for(kLockPause);
    return 1;
}

} // namespace

StopOnToken::StopOnToken(sqlite3* connection, std::stop_token stop)
    : connection_(connection), stop_(std::move(stop)) {
    // A token without a stop source can never be stopped, so the connection then keeps the
    // handlers it has. Otherwise SQLite holds the address of stop_, which is why this object must
    // stay in place.
    if (connection_ && stop_.stop_possible()) {
        sqlite3_progress_handler(connection_, kStepsBetweenLooks, &stopAsked, &stop_);
        sqlite3_busy_handler(connection_, &waitForLockUnlessStopped, &stop_);
    }
}

StopOnToken::~StopOnToken() {
    if (connection_ && stop_.stop_possible()) {
        sqlite3_progress_handler(connection_, 0, nullptr, nullptr);
        sqlite3_busy_handler(connection_, nullptr, nullptr);
    }
}

} // namespace store
