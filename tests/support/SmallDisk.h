#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace testing_support {

// A real, nearly full disk: a tmpfs of a few bytes and inodes, mounted over a folder in a mount
// namespace of its own, in a child process, so that nothing outside the test sees it.
struct SmallDisk {
    std::size_t bytes = 1024 * 1024;
    std::size_t inodes = 64;
};

// Runs work in a child process that sees the small disk mounted over the folder (which must exist) and
// returns the text work returned. None when this system does not let the test mount one (no privilege
// for mount namespaces): the caller skips. A child that fails or ends by a signal gives a text that
// says so.
std::optional<std::string> onSmallDisk(const std::filesystem::path& folder, SmallDisk disk,
                                       const std::function<std::string()>& work);

// Fills the free inodes of the file system holding the folder with empty files; returns how many.
int useUpInodes(const std::filesystem::path& folder);

} // namespace testing_support
