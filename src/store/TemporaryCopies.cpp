#include "store/TemporaryCopies.h"

#include "store/Log.h"

#include <cctype>
#include <system_error>

namespace store {
namespace fs = std::filesystem;

bool isTemporaryCopyName(std::string_view name) {
    constexpr std::size_t kRandomLength = 6;
    if (name.substr(0, kTemporaryCopyPrefix.size()) != kTemporaryCopyPrefix)
        return false;
    name.remove_prefix(kTemporaryCopyPrefix.size());
    if (name.size() < kRandomLength)
        return false;
    for (std::size_t i = 0; i < kRandomLength; ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    const std::string_view suffix = name.substr(kRandomLength);
    return suffix.empty() || suffix == "-journal" || suffix == "-wal" || suffix == "-shm";
}

int removeStaleCopies(const fs::path& folder, std::chrono::seconds minimumAge) {
    int removed = 0;
    const auto now = fs::file_time_type::clock::now();
    std::error_code listing;
    for (fs::directory_iterator entry(folder, listing), end; !listing && entry != end;
         entry.increment(listing)) {
        if (!isTemporaryCopyName(entry->path().filename().string()))
            continue;
        std::error_code error;
        // Never through a link: only our own files and folders go.
        const fs::file_status status = entry->symlink_status(error);
        if (error || !(fs::is_regular_file(status) || fs::is_directory(status)))
            continue;
        const auto changed = entry->last_write_time(error);
        if (error || now - changed < minimumAge)
            continue;
        if (fs::remove_all(entry->path(), error) > 0 && !error)
            ++removed;
        else if (error)
            logFailure("A stale copy " + entry->path().string() + " stays: " + error.message());
    }
    return removed;
}

} // namespace store
