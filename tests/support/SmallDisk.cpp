/*
 * Runs work in a forked child that has a tiny tmpfs mounted over a folder, and brings its text
 * back to the parent through a pipe. The child's exit status tells the parent whether the text is
 * complete, the mount was not permitted, or something failed. A second function uses up inodes, so
 * that work can meet a disk with free bytes but no room for another file.
 */
#include "support/SmallDisk.h"

#include "store/WholeFileWrite.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {
namespace {

// Exit status of a child that could not mount; it must differ from the 0 and 1 used after work has
// run.
constexpr int kNotPermitted = 77;

} // namespace

std::optional<std::string> onSmallDisk(const std::filesystem::path& folder, SmallDisk disk,
                                       const std::function<std::string()>& work) {
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0)
        return "no pipe: " + std::string(std::strerror(errno));
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const std::string options =
            "size=" + std::to_string(disk.bytes) + ",nr_inodes=" + std::to_string(disk.inodes) + ",mode=0755";
        // The order matters: without the private remount, a shared mount tree would pass the tmpfs
        // on to the parent's namespace.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("kestrova-test", folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
            ::_exit(kNotPermitted);
        const bool told = store::writeAll(channel[1], work()) == 0;
        ::_exit(told ? 0 : 1);
    }
    ::close(channel[1]);
    if (child < 0) {
        ::close(channel[0]);
        return "no child process: " + std::string(std::strerror(errno));
    }
    std::string said;
    char buffer[4096];
    for (;;) {
        // Reads to the end before waitpid: a child with more text than the pipe holds would
        // otherwise block in its write while the parent waits for it to exit.
        const ssize_t count = ::read(channel[0], buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        said.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNotPermitted)
        return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child process failed (status " + std::to_string(status) + "): " + said;
    return said;
}

int useUpInodes(const std::filesystem::path& folder) {
    int made = 0;
    for (;; ++made) {
        const std::string name = (folder / ("inode-" + std::to_string(made))).string();
        const int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (descriptor < 0)
            return made;
        ::close(descriptor);
    }
}

} // namespace testing_support
