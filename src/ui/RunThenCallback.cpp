#include "ui/RunThenCallback.h"

namespace ui {
namespace detail {

std::shared_ptr<Delivery> Delivery::to(QObject* context) {
    std::shared_ptr<Delivery> delivery(new Delivery(context));
    if (context)
        // Direct: it runs on the context's thread while the context is destroyed, before Qt removes the
        // events queued for it. Weak, as the worker may hold the last share of the delivery.
        delivery->destroyedWatch_ =
            QObject::connect(context, &QObject::destroyed, [watched = std::weak_ptr<Delivery>(delivery)] {
                if (auto alive = watched.lock())
                    alive->contextDestroyed();
            });
    return delivery;
}

Delivery::~Delivery() {
    QObject::disconnect(destroyedWatch_);
}

void Delivery::abandon() {
    std::lock_guard lock(mutex_);
    wanted_ = false;
}

bool Delivery::wanted() const {
    std::lock_guard lock(mutex_);
    return wanted_ && context_;
}

void Delivery::contextDestroyed() {
    std::lock_guard lock(mutex_);
    context_ = nullptr;
}

} // namespace detail

JobHandle::JobHandle(std::shared_ptr<detail::Delivery> delivery, std::unique_ptr<store::BackgroundJob> job)
    : delivery_(std::move(delivery)), job_(std::move(job)) {}

JobHandle& JobHandle::operator=(JobHandle&& other) noexcept {
    if (this != &other) {
        reset();
        delivery_ = std::move(other.delivery_);
        job_ = std::move(other.job_);
    }
    return *this;
}

JobHandle::~JobHandle() {
    reset();
}

void JobHandle::stop() {
    if (job_)
        job_->stop();
}

void JobHandle::reset() {
    if (delivery_)
        delivery_->abandon();
    job_.reset();
    delivery_.reset();
}

} // namespace ui
