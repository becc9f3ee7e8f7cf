/*
 * Starts and stops a Radicale server as a child process for tests, and holds ports on which
 * connections are refused. The constructor fills a temporary folder with a user file, an optional
 * certificate and a config, then launches the program and polls until it answers. The config, the
 * log and the URLs depend on the same folder and port_, so a port must be chosen before the config
 * is written and the config before the launch. pid_ is positive while a child is being run, and
 * the child's output goes to a log that is used both for error texts and for detecting a taken
 * port.
 */
#include "support/RadicaleServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace testing_support {

namespace {

// Port 0 is a valid argument: binding to it makes the kernel choose a port, which getsockname then
// tells.
sockaddr_in localAddress(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A completed connect is enough here; nothing is sent. It shows that somebody listens on the port,
// not who, which is why waitUntilAnswering also asks listensOn.
bool answersOn(int port) {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = localAddress(port);
    const bool connected = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    return connected;
}

// The inodes of the sockets listening on 127.0.0.1:port, from the kernel's table.
std::vector<std::string> listenersOn(int port) {
    std::ifstream table("/proc/net/tcp");
    char wanted[32];
    // The table prints the address as a hexadecimal word in the machine's byte order and the port
    // as four hexadecimal digits, so port 8080 is looked up as 0100007F:1F90.
    std::snprintf(wanted, sizeof wanted, "0100007F:%04X", port);
    std::vector<std::string> inodes;
    std::string line;
    std::getline(table, line); // the heading
    while (std::getline(table, line)) {
        // The two queue sizes are joined by a colon and so read as one field, as are the timer's
        // two parts. That makes the inode the tenth field.
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
        fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >>
            inode;
        if (local == wanted && state == "0A") // 0A: listening
            inodes.push_back(inode);
    }
    return inodes;
}

// Whether the process holds a socket listening on 127.0.0.1:port. Another test's server can take the
// port between our choosing it and Radicale binding it; answering alone would then pass for ours.
bool listensOn(pid_t pid, int port) {
    const std::vector<std::string> inodes = listenersOn(port);
    std::error_code error;
    // With the error code given, a process that has already gone yields an empty listing and the
    // answer false instead of an exception.
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        // A socket's link reads like socket:[12345], with the inode in the brackets. A descriptor
        // closed in the meantime gives an empty target, which matches no inode.
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        for (const auto& inode : inodes)
            if (target == "socket:[" + inode + "]")
                return true;
    }
    return false;
}

// Starts a program found on PATH with its output and errors appended to one file, and returns
// without waiting. The caller owns the child and must reap it with waitpid.
pid_t run(const std::vector<std::string>& arguments, const std::string& output) {
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // The array holds pointers into the arguments' own strings, so those must outlive the call,
    // and the null marks its end.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0600);
    // The actions run in the order they were added: standard output must already be the file when
    // standard error is made a copy of it.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    // posix_spawnp returns the error number itself, so the message is made from that and not from
    // errno.
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        throw std::runtime_error("cannot start " + arguments[0] + ": " + std::strerror(failed));
    return pid;
}

// Resolves the program as a shell would, the first executable match winning. It is done before the
// fork because execv does not search PATH and building strings in the child is not
// async-signal-safe.
std::string programOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && ::access((folder + "/" + name).c_str(), X_OK) == 0)
            return folder + "/" + name;
    throw std::runtime_error(name + " is not installed (scripts/setup.sh installs it)");
}

// Starts a server that ends with the thread that started it, so a test run that is killed (a time-out)
// leaves no server behind.
pid_t runTiedToThisThread(const std::vector<std::string>& arguments, const std::string& output) {
    const std::string program = programOnPath(arguments[0]);
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // Taken before the fork so that the child can tell whether its parent is still there. If the
    // parent died before prctl took effect, no death signal would come; getppid then differs and
    // the child ends itself.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("cannot start " + arguments[0] + ": " + std::strerror(errno));
    if (pid == 0) {
        // Only async-signal-safe calls until exec.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(127);
        // The child cannot throw to the parent, so a log that cannot be opened ends it with 127,
        // which the parent sees through waitpid.
        const int log = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (log < 0 || ::dup2(log, STDOUT_FILENO) < 0 || ::dup2(log, STDERR_FILENO) < 0)
            ::_exit(127);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    return pid;
}

// Replaces the file by default; std::ios::app adds to its end. The flush forces the text out here,
// so a failed open or write throws instead of being lost in the destructor.
void write(const std::string& path, const std::string& text, std::ios::openmode mode = std::ios::trunc) {
    std::ofstream file(path, std::ios::out | mode);
    file << text;
    if (!file.flush())
        throw std::runtime_error("cannot write " + path);
}

// A free TCP port on 127.0.0.1: nothing listens there when it is answered, but anyone may take it then.
int freeLocalPort() {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = localAddress(0);
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener);
        throw std::runtime_error("no free port on 127.0.0.1");
    }
    ::close(listener);
    // getsockname has replaced the 0 with the port the kernel chose, in network byte order.
    return ntohs(address.sin_port);
}

} // namespace

ClosedPort::ClosedPort() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    // Bound without SO_REUSEADDR and never listening: a connection is refused, and no other server can
    // take the port while this holds it.
    sockaddr_in address = localAddress(0);
    socklen_t length = sizeof address;
    if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // The destructor does not run for an object whose constructor throws, so the socket is
        // closed here.
        if (socket_ >= 0)
            ::close(socket_);
        throw std::runtime_error("no free port on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
}

ClosedPort::~ClosedPort() {
    ::close(socket_);
}

std::string ClosedPort::url() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

RadicaleServer::RadicaleServer(Transport transport) : transport_(transport) {
    if (!folder_.isValid())
        throw std::runtime_error("no temporary folder for Radicale");
    const std::string folder = folder_.path().toStdString();
    // The config names this file, so it exists, empty, before the server starts; addUser appends
    // to it later.
    write(folder + "/users", "");
    std::string tls;
    if (transport_ == Transport::Tls) {
        const int status = [&] {
            int result = 0;
            // The certificate carries the address as an IP subject alternative name because url()
            // addresses the server by IP, and that is what a client compares.
            const pid_t openssl =
                run({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                     "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                     folder + "/key.pem", "-out", certificateFile()},
                    folder + "/openssl.log");
            ::waitpid(openssl, &result, 0);
            return result;
        }();
        // This is the raw wait status, which is 0 just when openssl exited normally with code 0;
        // an end by signal counts as failure too.
        if (status != 0)
            throw std::runtime_error("openssl could not make a certificate for Radicale");
        tls = "ssl = True\ncertificate = " + certificateFile() + "\nkey = " + folder + "/key.pem\n";
    }
    tls_ = tls;
    // A port another test took first makes this server end at start; it tries again on another.
    for (int attempt = 1;; ++attempt) {
        // The port is written into the config, so each attempt needs a new config along with its
        // new port.
        port_ = freeLocalPort();
        writeConfig();
        try {
            launch();
            return;
        } catch (const PortTaken&) {
            if (attempt == 5)
                throw std::runtime_error("Radicale found no free port in five tries:\n" + log());
        }
    }
}

// tls_ must come directly after the hosts line, since its settings belong to the [server] section.
// Storage lies in the temporary folder, so collections outlast a stop and start.
void RadicaleServer::writeConfig() const {
    const std::string folder = folder_.path().toStdString();
    write(folder + "/config", "[server]\nhosts = 127.0.0.1:" + std::to_string(port_) + "\n" + tls_ +
                                  "[auth]\ntype = htpasswd\nhtpasswd_filename = " + folder +
                                  "/users\nhtpasswd_encryption = plain\ndelay = 0\n"
                                  "[rights]\ntype = owner_only\n"
                                  "[storage]\nfilesystem_folder = " +
                                  folder +
                                  "/collections\n"
                                  "[web]\ntype = none\n"
                                  "[logging]\nlevel = warning\n");
}

// Neither port_ nor the config changes here, so URLs handed out earlier stay valid after a
// restart.
void RadicaleServer::start() {
    try {
        launch();
    } catch (const PortTaken&) {
        throw std::runtime_error("another server took port " + std::to_string(port_) +
                                 " while Radicale was down");
    }
}

void RadicaleServer::launch() {
    const std::string folder = folder_.path().toStdString();
    // Restarts append to the same log. Its length before the launch marks where this run's lines
    // begin, so an older "Address already in use" is not taken for a new one.
    logSeen_ = log().size();
    pid_ = runTiedToThisThread({"radicale", "--config", folder + "/config"}, folder + "/radicale.log");
    try {
        waitUntilAnswering();
    } catch (...) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        throw;
    }
}

// Does nothing when no child is running, so the destructor may follow an explicit stop().
void RadicaleServer::stop() {
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGTERM);
    // Radicale ends at once on SIGTERM; a hung one is killed rather than waited for.
    for (int i = 0; i < 100; ++i) {
        // WNOHANG gives 0 while the child still runs and its pid once it has ended and been
        // reaped. A hundred rounds of 50 ms allow about five seconds.
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

RadicaleServer::~RadicaleServer() {
    stop();
}

void RadicaleServer::waitUntilAnswering() {
    // Python and Radicale take a moment to start; a server that ends instead is reported with its log.
    for (int i = 0; i < 400; ++i) {
        int status = 0;
        // The child's end is checked before the port, so a server that failed is reported at once
        // and not after the full 400 rounds of 50 ms, about twenty seconds.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            if (log().find("Address already in use", logSeen_) != std::string::npos)
                throw PortTaken();
            throw std::runtime_error("Radicale ended at start:\n" + log());
        }
        if (answersOn(port_) && listensOn(pid_, port_))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    throw std::runtime_error("Radicale does not answer on port " + std::to_string(port_) + ":\n" + log());
}

// A log that does not exist yet gives an empty text, so the first launch starts with logSeen_ at
// 0.
std::string RadicaleServer::log() const {
    std::ifstream file(folder_.path().toStdString() + "/radicale.log");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string RadicaleServer::url(const std::string& path) const {
    return (transport_ == Transport::Tls ? "https" : "http") + std::string("://127.0.0.1:") +
           std::to_string(port_) + path;
}

std::string RadicaleServer::certificateFile() const {
    return folder_.path().toStdString() + "/certificate.pem";
}

// The counter is raised first, so names begin at user1, and it is not reset by a restart.
// Appending keeps the users added before.
std::string RadicaleServer::addUser(const std::string& password) {
    const std::string name = "user" + std::to_string(++users_);
    write(folder_.path().toStdString() + "/users", name + ":" + password + "\n", std::ios::app);
    return name;
}

} // namespace testing_support
