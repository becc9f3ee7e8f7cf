/*
 * Keeps one absolute folder path as the whole content of a small cache file. Writing replaces the
 * file, and reading gives nothing unless the content could be such a path.
 */
#include "store/LastBackupFolder.h"

#include "store/UserCache.h"

namespace store {
namespace fs = std::filesystem;
namespace {

// One path, held as it is (it may contain any byte but NUL).
constexpr std::size_t kMostBytes = 64 * 1024;

std::optional<fs::path> memoryFile() {
    const auto cache = userCacheFolder();
    if (!cache)
        return std::nullopt;
    return *cache / "backup-folder";
}

} // namespace

bool rememberLastBackupFolder(const fs::path& folder) {
    const auto memory = memoryFile();
    // Made absolute now, because a relative path would name another folder in a run started
    // elsewhere: "out/../copies" given in /home/u is stored as /home/u/copies.
    std::error_code error;
    const fs::path absolute = fs::absolute(folder, error);
    if (!memory || error)
        return false;
    return replaceSmallFile(*memory, absolute.lexically_normal().string());
}

std::optional<fs::path> lastBackupFolder() {
    const auto memory = memoryFile();
    if (!memory)
        return std::nullopt;
    const auto text = readSmallRegularFile(*memory, kMostBytes);
    if (!text || text->empty() || text->find('\0') != std::string::npos)
        return std::nullopt;
    const fs::path folder(*text);
    if (!folder.is_absolute())
        return std::nullopt;
    return folder;
}

} // namespace store
