#pragma once

#include "sync/Remote.h"
#include "sync/ServerAddress.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

namespace davsync {

// An answer over the size limit of its request; a BadAnswer.
class AnswerTooLarge : public RemoteFailure {
public:
    using RemoteFailure::RemoteFailure;
};

// How patient a session is. The defaults suit a real server; tests make the pauses short.
struct HttpSettings {
    int tries = 3;                             // for requests that may be sent again
    std::chrono::milliseconds firstPause{500}; // before the second try; doubled for each next one
    std::chrono::seconds connectTimeout{15};
    // An answer slower than 16 bytes/s this long fails; a big collection on a busy server may think for a
    // minute before the first byte of a listing or a batch.
    std::chrono::seconds lowSpeedTime{120};
};

// The scheme, host and port every request of a session goes to.
struct Origin {
    std::string scheme; // "https" or "http"
    std::string host;
    int port = 0;

    std::string url(const std::string& encodedPath) const;
    bool operator==(const Origin&) const = default;
};

struct HttpRequest {
    std::string method;
    std::string path; // decoded absolute path on the origin; encoded when sent
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string contentType;
    // May be sent again after a server error or a dropped connection without changing what it does.
    bool idempotent = true;
    std::size_t answerLimit = 64u << 20;
    // Follows redirects within the origin (the well-known addresses); the answer names where it ended.
    bool followRedirects = false;
};

struct HttpAnswer {
    long status = 0;
    std::string body;
    std::string etag; // the ETag header, as written; empty when absent
    std::string contentType;
    std::string path;     // decoded path the answer came from (after redirects)
    std::string host;     // for messages
    std::string location; // decoded path of a redirect within the origin; empty for any other
};

// One connection to one server, kept open between requests. Synchronous: meant for one worker thread at a
// time. Plain http is refused (before any connection) unless the host is this computer; certificates are
// always checked. Answers of 401, 507 and 5xx (after the retries) and transport faults throw RemoteFailure;
// other statuses are the caller's to read. No message ever holds the password.
class HttpSession {
public:
    HttpSession(const ServerAddress& address, std::stop_token stop = {}, HttpSettings settings = {});
    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    const Origin& origin() const { return origin_; }
    // The decoded path of the address the session was made for ("/" when it names none).
    const std::string& startPath() const { return startPath_; }

    HttpAnswer send(const HttpRequest& request);

private:
    struct Handle;
    HttpAnswer sendOnce(const HttpRequest& request, const std::string& path);
    bool pause(std::chrono::milliseconds length);

    Origin origin_;
    std::string startPath_;
    std::stop_token stop_;
    HttpSettings settings_;
    std::unique_ptr<Handle> handle_;
};

// Encodes a decoded path for a URL or an href: every byte but unreserved characters and '/' escaped.
std::string encodePath(const std::string& decodedPath);

// The failure for an answer the caller did not expect, naming what was being done ("listing /a/b/").
[[noreturn]] void failOnAnswer(const HttpAnswer& answer, const std::string& doing);

} // namespace davsync
