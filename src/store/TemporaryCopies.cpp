#include "store/TemporaryCopies.h"

#include "store/Log.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace store {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kRandomLength = 6;

struct CopyName {
    std::optional<long> maker;
    // The copy's own name, without the suffix of an SQLite file beside it.
    std::string_view copy;
};

// The six letters or digits and an SQLite suffix, after the prefix and any process id.
std::optional<std::string_view> suffixAfterRandomPart(std::string_view rest) {
    if (rest.size() < kRandomLength)
        return std::nullopt;
    for (std::size_t i = 0; i < kRandomLength; ++i)
        if (!std::isalnum(static_cast<unsigned char>(rest[i])))
            return std::nullopt;
    const std::string_view suffix = rest.substr(kRandomLength);
    if (!(suffix.empty() || suffix == "-journal" || suffix == "-wal" || suffix == "-shm"))
        return std::nullopt;
    return suffix;
}

std::optional<CopyName> parseCopyName(std::string_view name) {
    if (name.substr(0, kTemporaryCopyPrefix.size()) != kTemporaryCopyPrefix)
        return std::nullopt;
    const std::string_view rest = name.substr(kTemporaryCopyPrefix.size());
    const auto named = [name](std::optional<long> maker, std::string_view suffix) {
        return CopyName{maker, name.substr(0, name.size() - suffix.size())};
    };
    // "4711-" before the six letters names the process.
    if (const auto dash = rest.find('-'); dash != std::string_view::npos && dash > 0) {
        long maker = 0;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + dash, maker);
        if (error == std::errc() && end == rest.data() + dash && maker > 0)
            if (const auto suffix = suffixAfterRandomPart(rest.substr(dash + 1)))
                return named(maker, *suffix);
    }
    // A copy of the older kind starts with the six letters.
    if (const auto suffix = suffixAfterRandomPart(rest))
        return named(std::nullopt, *suffix);
    return std::nullopt;
}

bool processRuns(long id) {
    // A process of another user answers "not permitted": it runs.
    return ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

// An open descriptor of an entry, never through a link; -1 when it cannot be opened.
class OpenedEntry {
public:
    explicit OpenedEntry(const fs::path& path)
        : descriptor_(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) {}
    ~OpenedEntry() {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    OpenedEntry(const OpenedEntry&) = delete;
    OpenedEntry& operator=(const OpenedEntry&) = delete;

    // Whether another open descriptor marks the entry as in use; while this one holds the mark no one
    // else can take it.
    bool markedByAnother() const {
        if (descriptor_ < 0)
            return false;
        return ::flock(descriptor_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    }

private:
    int descriptor_;
};

} // namespace

std::string temporaryCopyPattern() {
    return std::string(kTemporaryCopyPrefix) + std::to_string(::getpid()) + "-XXXXXX";
}

bool isTemporaryCopyName(std::string_view name) {
    return parseCopyName(name).has_value();
}

std::optional<long> temporaryCopyMaker(std::string_view name) {
    const auto parsed = parseCopyName(name);
    return parsed ? parsed->maker : std::nullopt;
}

bool markInUse(int descriptor) {
    return ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
}

int removeStaleCopies(const fs::path& folder, std::chrono::seconds minimumAge) {
    int removed = 0;
    const auto now = fs::file_time_type::clock::now();
    std::error_code listing;
    for (fs::directory_iterator entry(folder, listing), end; !listing && entry != end;
         entry.increment(listing)) {
        const std::string name = entry->path().filename().string();
        const auto parsed = parseCopyName(name);
        if (!parsed)
            continue;
        std::error_code error;
        // Never through a link: only our own files and folders go.
        const fs::file_status status = entry->symlink_status(error);
        if (error || !(fs::is_regular_file(status) || fs::is_directory(status)))
            continue;
        if (parsed->maker) {
            if (processRuns(*parsed->maker))
                continue;
        } else {
            const auto changed = entry->last_write_time(error);
            if (error || now - changed < minimumAge)
                continue;
        }
        // The mark sits on the copy itself; SQLite's files beside it go with it.
        const OpenedEntry copy(folder / parsed->copy);
        if (copy.markedByAnother())
            continue;
        if (fs::remove_all(entry->path(), error) > 0 && !error)
            ++removed;
        else if (error)
            logFailure("A stale copy " + entry->path().string() + " stays: " + error.message());
    }
    return removed;
}

} // namespace store
