#pragma once

#include <filesystem>
#include <optional>

namespace store {

// The folder the last backup was written to, remembered in a small file of the user's cache folder
// (beside the checked-files list), so that a later start also removes the temporary copy a backup cut
// off there left behind. Remembering is a courtesy: false when it cannot be written, and nothing else
// depends on it.
bool rememberLastBackupFolder(const std::filesystem::path& folder);

// The folder remembered, when there is one: an absolute path read from a regular file of ours.
std::optional<std::filesystem::path> lastBackupFolder();

} // namespace store
