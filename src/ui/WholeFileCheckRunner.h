#pragma once

#include "store/IntegrityCheck.h"

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace ui {

// Runs a file's deferred whole-file check on a worker thread while the window is in use, and tells the
// window's thread when the check finds the file damaged. Writes wait for the check in the store, so
// nothing reaches a damaged file whichever thread decides it.
class WholeFileCheckRunner {
public:
    // onFailed runs on context's thread with the problem ("it is damaged"), at most once.
    WholeFileCheckRunner(std::shared_ptr<store::IntegrityCheck> check, QObject* context,
                         std::function<void(const std::string&)> onFailed);
    // Stops a check in progress and waits for the worker: the program can end at once.
    ~WholeFileCheckRunner();
    WholeFileCheckRunner(const WholeFileCheckRunner&) = delete;
    WholeFileCheckRunner& operator=(const WholeFileCheckRunner&) = delete;

    void start();
    // Waits until the check has decided (running it on this thread when no worker started) and hands a
    // failure to onFailed now rather than through the event queue.
    void settle();

private:
    void tellIfFailed();

    std::shared_ptr<store::IntegrityCheck> check_;
    QObject* context_;
    std::function<void(const std::string&)> onFailed_;
    bool told_ = false;
    std::thread worker_;
};

} // namespace ui
