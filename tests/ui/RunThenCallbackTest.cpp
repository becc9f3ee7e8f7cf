// The background-job helper: a result reaches its context's thread, a failure on the worker becomes a
// refused job with its words, and nothing reaches a context that is gone or a handle that let go.
#include "ui/RunThenCallback.h"

#include "store/BackgroundJob.h"

#include <QCoreApplication>
#include <QObject>
#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

namespace {

// A work that holds its worker until the test lets it go, or until its stop is asked.
struct Gate {
    std::atomic<bool> open = false;
    std::atomic<bool> entered = false;
    std::atomic<bool> sawStop = false;
    int holdUnlessStopped(const std::stop_token& stop) {
        entered = true;
        while (!open && !stop.stop_requested())
            QThread::yieldCurrentThread();
        sawStop = stop.stop_requested();
        return 7;
    }
};

} // namespace

TEST(RunThenCallback, DeliversTheResultOnTheContextsThread) {
    QObject context;
    std::optional<ui::JobResult<std::string>> delivered;
    QThread* deliveredOn = nullptr;
    QThread* workedOn = nullptr;
    ui::JobHandle job = ui::runThenCallback(
        &context,
        [&workedOn](std::stop_token) {
            workedOn = QThread::currentThread();
            return std::string("read");
        },
        [&](ui::JobResult<std::string> result) {
            delivered = std::move(result);
            deliveredOn = QThread::currentThread();
        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.has_value(); }, 30000));
    ASSERT_TRUE(delivered->succeeded());
    EXPECT_EQ(*delivered->value, "read");
    EXPECT_EQ(delivered->failure, "");
    EXPECT_EQ(deliveredOn, context.thread());
    EXPECT_NE(workedOn, context.thread());
}

TEST(RunThenCallback, AFailureOnTheWorkerBecomesARefusedJobWithItsWords) {
    struct Case {
        const char* name;
        std::function<int()> fail;
        std::string words;
    };
    const Case cases[] = {
        {"OutOfMemory", []() -> int { throw std::bad_alloc(); }, "there was not enough memory"},
        {"LogicError", []() -> int { throw std::logic_error("a rule of the reader was broken"); },
         "a rule of the reader was broken"},
        {"NotAnException", []() -> int { throw 42; }, "an unexpected failure stopped it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QObject context;
        std::optional<ui::JobResult<int>> delivered;
        ui::JobHandle job = ui::runThenCallback(
            &context, [fail = c.fail](std::stop_token) { return fail(); },
            [&](ui::JobResult<int> result) { delivered = std::move(result); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.has_value(); }, 30000));
        EXPECT_FALSE(delivered->succeeded());
        EXPECT_EQ(delivered->failure, c.words);
    }
}

TEST(RunThenCallback, NothingReachesAContextThatIsGoneOrAHandleThatLetGo) {
    enum class Ending { ContextDeleted, HandleReset };
    for (const Ending ending : {Ending::ContextDeleted, Ending::HandleReset}) {
        SCOPED_TRACE(ending == Ending::ContextDeleted ? "context deleted" : "handle reset");
        auto context = std::make_unique<QObject>();
        auto gate = std::make_shared<Gate>();
        bool delivered = false;
        ui::JobHandle job = ui::runThenCallback(
            context.get(), [gate](std::stop_token stop) { return gate->holdUnlessStopped(stop); },
            [&delivered](ui::JobResult<int>) { delivered = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return gate->entered.load(); }, 30000));
        if (ending == Ending::ContextDeleted) {
            context.reset();
            // The work ends on its own now; its result has nowhere to go.
            gate->open = true;
            ASSERT_TRUE(QTest::qWaitFor([&] { return !job.running(); }, 30000));
        } else {
            // Letting go asks the work to stop and waits for it.
            job.reset();
            EXPECT_TRUE(gate->sawStop);
        }
        // Whatever the worker queued has been handled by now.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_FALSE(delivered);
    }
}

TEST(BackgroundJob, StopAsksWithoutWaitingAndTheEndOfTheJobWaitsForItsWorker) {
    auto gate = std::make_shared<Gate>();
    std::string endedWith = "not ended";
    {
        store::BackgroundJob job([gate](std::stop_token stop) { gate->holdUnlessStopped(stop); },
                                 [&endedWith](const std::string& failure) { endedWith = failure; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return gate->entered.load(); }, 30000));
        job.stop();
        EXPECT_TRUE(job.stopAsked());
        job.wait();
        EXPECT_TRUE(job.finished());
        EXPECT_TRUE(gate->sawStop);
    }
    EXPECT_EQ(endedWith, "");
}
