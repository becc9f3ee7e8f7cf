#pragma once

#include "store/BackgroundJob.h"

#include <QMetaObject>
#include <QObject>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <type_traits>
#include <utility>

namespace ui {

// What a background job ended with: the value its work returned, or the words for what it threw.
template <typename T> struct JobResult {
    std::optional<T> value;
    std::string failure;
    bool succeeded() const { return value.has_value(); }
};

namespace detail {

// Where a job's result goes: the context object, as long as it lives and the job's handle still wants
// the result. Shared by the handle, the worker and the queued delivery; the mutex keeps the worker from
// posting to a context that is being destroyed on its own thread.
class Delivery : public std::enable_shared_from_this<Delivery> {
public:
    static std::shared_ptr<Delivery> to(QObject* context);
    ~Delivery();
    // From the handle's thread: no result is delivered from now on.
    void abandon();
    // From the worker: queues call on the context's thread unless the context is gone or the result is
    // no longer wanted; call is dropped there when either happens before it runs.
    template <typename Call> void post(Call call);

private:
    explicit Delivery(QObject* context) : context_(context) {}
    bool wanted() const;
    void contextDestroyed();

    mutable std::mutex mutex_;
    QObject* context_;
    bool wanted_ = true;
    QMetaObject::Connection destroyedWatch_;
};

template <typename Call> void Delivery::post(Call call) {
    std::lock_guard lock(mutex_);
    if (!context_ || !wanted_)
        return;
    // Qt drops an event queued for an object when the object is deleted; wanted() covers a handle that
    // let the job go meanwhile.
    QMetaObject::invokeMethod(
        context_,
        [self = shared_from_this(), call = std::move(call)]() mutable {
            if (self->wanted())
                call();
        },
        Qt::QueuedConnection);
}

} // namespace detail

// Owns one job started by runThenCallback. Letting it go (destroying it, or assigning another) asks the
// work to stop, waits for its thread and guarantees that its callback is not called afterwards.
class JobHandle {
public:
    JobHandle() = default;
    JobHandle(std::shared_ptr<detail::Delivery> delivery, std::unique_ptr<store::BackgroundJob> job);
    JobHandle(JobHandle&& other) noexcept = default;
    JobHandle& operator=(JobHandle&& other) noexcept;
    ~JobHandle();

    // Whether a job is held whose result has not been delivered (or dropped) yet.
    bool running() const { return job_ && !job_->finished(); }
    bool holdsJob() const { return job_ != nullptr; }
    // Asks the work to stop without waiting; its callback still comes with what the work returned.
    void stop();
    // Drops the job: no callback from now on; the work is asked to stop and its thread waited for.
    void reset();

private:
    std::shared_ptr<detail::Delivery> delivery_;
    std::unique_ptr<store::BackgroundJob> job_;
};

// Runs work(stop_token) on a thread of its own and hands its JobResult to callback on context's thread,
// through the event queue. The result is dropped, never delivered, when context is gone by then or the
// handle was let go. Whatever the work throws becomes a result with a failure text. The work gets only
// what it captured (copies) and must look at the token while it works.
template <typename Work, typename Callback>
[[nodiscard]] JobHandle runThenCallback(QObject* context, Work work, Callback callback) {
    using Value = std::invoke_result_t<Work&, std::stop_token>;
    auto delivery = detail::Delivery::to(context);
    auto value = std::make_shared<std::optional<Value>>();
    auto job = std::make_unique<store::BackgroundJob>(
        [value, work = std::move(work)](std::stop_token stop) mutable { value->emplace(work(stop)); },
        [delivery, value, callback = std::move(callback)](const std::string& failure) mutable {
            delivery->post([value, failure, callback]() mutable {
                JobResult<Value> result;
                result.failure = failure;
                if (failure.empty())
                    result.value = std::move(*value);
                callback(std::move(result));
            });
        });
    return JobHandle(std::move(delivery), std::move(job));
}

} // namespace ui
