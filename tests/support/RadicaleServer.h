#pragma once

#include <QTemporaryDir>
#include <string>
#include <sys/types.h>

namespace testing_support {

// Debian's Radicale on 127.0.0.1 on a free port, with its own storage, settings and users in a temporary
// folder; stopped (its own process only) when this goes. Users log in with plain htpasswd lines and each
// reaches only its own collections. The server ends with the thread that made this (and with the
// process), so make it on the thread that lives longest: the main thread, as SetUpTestSuite does.
class RadicaleServer {
public:
    enum class Transport { PlainHttp, Tls };

    explicit RadicaleServer(Transport transport = Transport::PlainHttp);
    ~RadicaleServer();
    RadicaleServer(const RadicaleServer&) = delete;
    RadicaleServer& operator=(const RadicaleServer&) = delete;

    // "http://127.0.0.1:PORT" or "https://..." followed by path.
    std::string url(const std::string& path = "/") const;
    int port() const { return port_; }
    // The self-signed certificate of a Tls server (PEM), to be trusted by a client.
    std::string certificateFile() const;

    // A new user with this password, named user1, user2, ... in order.
    std::string addUser(const std::string& password);

    // Ends the server, as a server that goes down would; start() brings it back on the same port with
    // the same users and collections.
    void stop();
    void start();

private:
    struct PortTaken {};
    void writeConfig() const;
    void launch();
    void waitUntilAnswering();
    std::string log() const;

    QTemporaryDir folder_;
    Transport transport_;
    int port_ = 0;
    pid_t pid_ = -1;
    int users_ = 0;
    std::string tls_;
    size_t logSeen_ = 0;
};

// A port on 127.0.0.1 where nothing answers for as long as this lives: a server that cannot be reached.
class ClosedPort {
public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:PORT/"
    std::string url() const;

private:
    int socket_ = -1;
    int port_ = 0;
};

} // namespace testing_support
