#include "ui/WholeFileCheckRunner.h"

namespace ui {

WholeFileCheckRunner::WholeFileCheckRunner(std::shared_ptr<store::IntegrityCheck> check, QObject* context,
                                           std::function<void(const std::string&)> onFailed)
    : check_(std::move(check)), context_(context), onFailed_(std::move(onFailed)) {
    // The deciding thread may be the worker, or the window's own when a write could not wait.
    check_->setListener([this](store::IntegrityCheck::State state) {
        if (state == store::IntegrityCheck::State::Failed)
            QMetaObject::invokeMethod(
                context_, [this] { tellIfFailed(); }, Qt::QueuedConnection);
    });
}

WholeFileCheckRunner::~WholeFileCheckRunner() {
    if (worker_.joinable()) {
        check_->interrupt();
        worker_.join();
    }
    check_->setListener(nullptr);
}

void WholeFileCheckRunner::start() {
    if (!worker_.joinable() && check_->state() == store::IntegrityCheck::State::Pending)
        worker_ = std::thread([check = check_] { check->run(); });
}

void WholeFileCheckRunner::settle() {
    if (worker_.joinable())
        worker_.join();
    check_->run();
    tellIfFailed();
}

void WholeFileCheckRunner::tellIfFailed() {
    if (told_ || check_->state() != store::IntegrityCheck::State::Failed)
        return;
    told_ = true;
    onFailed_(check_->problem());
}

} // namespace ui
