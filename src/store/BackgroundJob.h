#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

struct sqlite3;

namespace store {

// The words for what a job threw, for a message that says why it was refused: "there was not enough
// memory" for std::bad_alloc, what() of any other exception, a plain sentence for anything else.
std::string failureText(std::exception_ptr thrown);

// One piece of work on a thread of its own, for every job that runs beside the window's thread. The work
// is handed copies of what it needs and a stop token it looks at while it works. Whatever it throws is
// caught on its thread and kept as a failure text, so a failure ends the job, never the program.
class BackgroundJob {
public:
    using Work = std::function<void(std::stop_token)>;
    // Called on the worker once the work has ended (finished() is then true): failure is empty when it
    // returned, else the words for what it threw. It must only hand the news on.
    using Ended = std::function<void(const std::string& failure)>;

    explicit BackgroundJob(Work work, Ended ended = {});
    // Asks the work to stop and waits for its thread.
    ~BackgroundJob();
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Asks the work to stop, without waiting for it.
    void stop() { stop_.request_stop(); }
    bool stopAsked() const { return stop_.stop_requested(); }

    // Whether the work has ended (its Ended call may still be running).
    bool finished() const;
    // Waits until the work has ended and its Ended call has returned.
    void wait() const;
    // What the work threw, in words; empty when it returned (or has not ended yet).
    std::string failure() const;

private:
    void runOnWorker(const Work& work, const Ended& ended);

    std::stop_source stop_;
    mutable std::mutex mutex_;
    mutable std::condition_variable endedChanged_;
    bool finished_ = false;
    bool told_ = false;
    std::string failure_;
    // Last, so the thread starts once everything it uses is there.
    std::thread thread_;
};

// Lowers the calling thread's scheduling priority to the lowest (nice 19), for work that should only use
// what the window leaves over. Linux gives each thread its own nice value; elsewhere nothing changes.
void lowerThisThreadsPriority();

// While it lives, SQLite work on the connection ends with SQLITE_INTERRUPT soon after the stop is asked,
// also inside one long statement (a whole-file check, a sort): SQLite asks the token every few
// thousand steps of its program. Waiting for a lock another connection holds ends at the stop too
// (SQLITE_BUSY), or after about five seconds as before.
class StopOnToken {
public:
    StopOnToken(sqlite3* connection, std::stop_token stop);
    ~StopOnToken();
    StopOnToken(const StopOnToken&) = delete;
    StopOnToken& operator=(const StopOnToken&) = delete;

private:
    sqlite3* connection_;
    std::stop_token stop_;
};

} // namespace store
