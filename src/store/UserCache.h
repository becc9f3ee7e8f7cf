#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace store {

// The organizer's folder in the user's cache: $XDG_CACHE_HOME/kestrova, or ~/.cache/kestrova when
// XDG_CACHE_HOME is unset or not an absolute path; none without a home folder.
std::optional<std::filesystem::path> userCacheFolder();

// The bytes of one of the organizer's own small files (the lists in the cache folder). Anyone may
// have put something else under that name, so it is read only when it is a regular file of at most
// maxBytes once opened; a FIFO, a device, a folder or a larger file gives none, and opening it never
// waits.
std::optional<std::string> readSmallRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

// Replaces the file with the text, whole or not at all (writeFileWhole), so that whatever stood under
// the name (a link, a FIFO, a device) is replaced itself and never written through. Makes the folder
// when it is missing. False when the text is not in place.
bool replaceSmallFile(const std::filesystem::path& file, const std::string& text);

} // namespace store
