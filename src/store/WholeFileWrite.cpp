/*
 * Puts bytes under a name by filling a new file in the same folder and renaming it over the old
 * one, so a reader of the name finds either the old content or the new. A device or FIFO reached
 * with links followed is instead written directly. Failures travel as errno values, taken right
 * after the failing call, and a copy that did not reach its place is unlinked.
 */
#include "store/WholeFileWrite.h"

#include "store/TemporaryCopies.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace store {
namespace fs = std::filesystem;
namespace {

// A new file of ours beside the target, made with mode 0666 so the umask applies as to any new file.
int createCopyBeside(const fs::path& folder, fs::path& copy) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    // The bounds are inclusive and sizeof counts the closing NUL: 63 - 2 gives 61, the index of
    // the last of 62 characters.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = temporaryCopyPattern();
        for (std::size_t i = name.size() - 6; i < name.size(); ++i)
            name[i] = kLetters[pick(random)];
        copy = folder / name;
        const int descriptor =
            ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // Only a name already taken is worth another try; on other errors the caller reads errno.
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

// A device or a FIFO takes the bytes as they come; a FIFO without a reader refuses at once.
int writeInto(const fs::path& file, std::string_view bytes) {
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return errno;
    const int failure = writeAll(descriptor, bytes);
    ::close(descriptor);
    return failure;
}

} // namespace

int writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        // After a short write, say 4 of 10 bytes, the next round offers the remaining 6.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

int writeFileWhole(const fs::path& name, std::string_view bytes, LinkName link) {
    std::error_code error;
    fs::path file = name;
    if (link == LinkName::WriteWhereItLeads && fs::is_symlink(fs::symlink_status(name, error))) {
        // Resolved first, so that the copy lies beside the real target and the rename leaves the
        // link standing.
        file = fs::weakly_canonical(name, error);
        if (error)
            return error.value();
    }
    struct stat existing {};
    const bool replacing = ::lstat(file.c_str(), &existing) == 0;
    if (replacing && S_ISDIR(existing.st_mode))
        return EISDIR;
    if (link == LinkName::WriteWhereItLeads && replacing && !S_ISREG(existing.st_mode) &&
        !S_ISLNK(existing.st_mode))
        return writeInto(file, bytes);
    fs::path copy;
    const int descriptor =
        createCopyBeside(file.parent_path().empty() ? fs::path(".") : file.parent_path(), copy);
    if (descriptor < 0)
        return errno;
    markInUse(descriptor);
    int failure = writeAll(descriptor, bytes);
    // The umask does not touch fchmod, so a mode such as 0664 survives exactly; a replaced link or
    // device passes on no mode.
    if (failure == 0 && replacing && S_ISREG(existing.st_mode) &&
        ::fchmod(descriptor, existing.st_mode & 07777) != 0)
        failure = errno;
    // Synced before the rename, or a crash could leave the name on a file whose bytes never
    // reached the disk.
    if (failure == 0 && ::fsync(descriptor) != 0)
        failure = errno;
    // Closing can report a late write error, but an earlier failure keeps its number.
    if (::close(descriptor) != 0 && failure == 0)
        failure = errno;
    if (failure == 0 && ::rename(copy.c_str(), file.c_str()) != 0)
        failure = errno;
    if (failure != 0) {
        ::unlink(copy.c_str());
        return failure;
    }
    return 0;
}

} // namespace store
