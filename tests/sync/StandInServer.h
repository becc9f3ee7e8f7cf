#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A stand-in for a misbehaving server: it answers each request with the next of its scripted answers
// (the last one again when they run out) and closes the connection. An empty answer holds the connection
// open, unanswered, until the stand-in goes.
class StandInServer {
public:
    explicit StandInServer(std::vector<std::string> answers, const std::string& address = "127.0.0.1");
    ~StandInServer();
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    std::string url(const std::string& path = "/") const;
    int port() const { return port_; }
    // "METHOD /path" of each request so far.
    std::vector<std::string> requests() const;
    int connections() const { return connections_; }
    // Waits until a request has arrived (a call blocked on a held answer).
    void waitForRequest();

private:
    void serve();
    void answer(int connection);

    std::vector<std::string> answers_;
    std::string address_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_ = false;
    std::atomic<int> connections_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

// A whole HTTP/1.1 answer with the status, the extra header lines ("Name: value\r\n" each) and the body.
std::string httpAnswer(int status, const std::string& body = {}, const std::string& headers = {});
