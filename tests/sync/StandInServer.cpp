/*
 * Plays scripted HTTP answers on a local TCP port, one connection at a time, from a background
 * thread. The constructor binds and starts the thread; serve accepts connections and answer reads
 * one request and replies, until the destructor sets the stop flag and joins. The request list is
 * shared with the test's thread under a mutex, and a condition variable wakes a waiting test.
 * Waits for input are cut into 20 ms polls so the stop flag is noticed soon.
 */
#include "sync/StandInServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A timeout and a failed poll both give false, so callers simply look at the stop flag and try
// again.
bool readyWithin(int socket, int milliseconds) {
    pollfd watched{socket, POLLIN, 0};
    return ::poll(&watched, 1, milliseconds) > 0;
}

} // namespace

std::string httpAnswer(int status, const std::string& body, const std::string& headers) {
    return "HTTP/1.1 " + std::to_string(status) +
           " Stand-in\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n" +
           headers + "\r\n" + body;
}

StandInServer::StandInServer(std::vector<std::string> answers, const std::string& address)
    : answers_(std::move(answers)), address_(address) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so bind picks a free one; getsockname then writes the chosen port back
    // into bound.
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    ::inet_pton(AF_INET, address.c_str(), &bound.sin_addr);
    socklen_t length = sizeof bound;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&bound), sizeof bound) != 0 ||
        ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
        ::close(listener_);
        throw std::runtime_error("the stand-in server cannot listen on " + address);
    }
    port_ = ntohs(bound.sin_port);
    thread_ = std::thread([this] { serve(); });
}

StandInServer::~StandInServer() {
    // Set before the join, or serve would never leave its loop. The listener is closed after it,
    // when the thread no longer uses it.
    stopping_ = true;
    thread_.join();
    ::close(listener_);
}

std::string StandInServer::url(const std::string& path) const {
    return "http://" + address_ + ":" + std::to_string(port_) + path;
}

std::vector<std::string> StandInServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void StandInServer::waitForRequest() {
    std::unique_lock lock(mutex_);
    arrived_.wait(lock, [this] { return !requests_.empty(); });
}

void StandInServer::serve() {
    while (!stopping_) {
        if (!readyWithin(listener_, 20))
            continue;
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0)
            continue;
        ++connections_;
        answer(connection);
        ::close(connection);
    }
}

void StandInServer::answer(int connection) {
    std::string request;
    char buffer[65536];
    std::size_t headerEnd = std::string::npos;
    std::size_t wanted = 0;
    while (!stopping_) {
        // The 4 is the blank line's "\r\n\r\n": with the header ending at 100 and a body of 20,
        // the request is complete at 124 bytes.
        if (headerEnd != std::string::npos && request.size() >= headerEnd + 4 + wanted)
            break;
        if (!readyWithin(connection, 20))
            continue;
        const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0)
            return;
        request.append(buffer, static_cast<std::size_t>(got));
        // Searches everything read so far, since the blank line may be split between two reads.
        if (headerEnd == std::string::npos && (headerEnd = request.find("\r\n\r\n")) != std::string::npos) {
            const auto field = request.find("Content-Length: ");
            if (field != std::string::npos && field < headerEnd)
                wanted = std::stoul(request.substr(field + 16));
        }
    }
    std::string answer;
    {
        std::lock_guard lock(mutex_);
        const auto firstLine = request.substr(0, request.find(" HTTP/"));
        // Taken before this request is added: with two answers, the requests get 0, 1, 1 and so
        // on.
        const std::size_t index = std::min(requests_.size(), answers_.size() - 1);
        requests_.push_back(firstLine);
        answer = answers_[index];
    }
    arrived_.notify_all();
    if (answer.empty()) {
        while (!stopping_)
            readyWithin(connection, 20);
        return;
    }
    std::size_t sent = 0;
    while (sent < answer.size()) {
        // One send may take just part of a large answer, hence the loop. MSG_NOSIGNAL turns a
        // connection closed by the client into an error return instead of a signal that would end
        // the test program.
        const ssize_t put = ::send(connection, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (put <= 0)
            return;
        sent += static_cast<std::size_t>(put);
    }
    ::shutdown(connection, SHUT_WR);
}
