#include "store/WriteAccess.h"

#include <system_error>
#include <unistd.h>

namespace store {
namespace fs = std::filesystem;
namespace {

bool nobodyMayWrite(const fs::path& path) {
    std::error_code error;
    const fs::perms perms = fs::status(path, error).permissions();
    return !error && (perms & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) ==
                         fs::perms::none;
}

bool systemRefusesWriting(const fs::path& path, int mode) {
    return ::access(path.c_str(), mode) != 0;
}

} // namespace

std::string writeAccessProblem(const fs::path& file) {
    if (nobodyMayWrite(file) || systemRefusesWriting(file, W_OK))
        return "it is read-only";
    // SQLite keeps its journal beside the file the path finally leads to.
    std::error_code error;
    fs::path folder = fs::canonical(file, error).parent_path();
    if (error)
        folder = fs::absolute(file, error).parent_path();
    // Making and removing the journal needs the right to write and to enter the folder.
    if (nobodyMayWrite(folder) || systemRefusesWriting(folder, W_OK | X_OK))
        return "its folder \"" + folder.string() + "\" is read-only, so changes could not be saved";
    return {};
}

} // namespace store
