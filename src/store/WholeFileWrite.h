#pragma once

#include <filesystem>
#include <string_view>

namespace store {

// Writes all bytes to an open file, going on after a short write so that the system says why it stopped
// (a full disk, a file size limit). Returns 0, or the system's error number.
int writeAll(int descriptor, std::string_view bytes);

// What a name that is a symbolic link means for a write.
enum class LinkName {
    // The file it leads to is written, as editors do.
    WriteWhereItLeads,
    // Whatever stands under the name (a link, a FIFO, a device) is replaced itself, and nothing is
    // written through it.
    Replace
};

// Writes a file whole or not at all: the bytes go to a new temporary copy beside it (see
// TemporaryCopies.h), are synced to disk and only then renamed over the name. A file that exists keeps
// its permissions; a new one gets those the process's umask allows. When links are followed, a name that
// leads to a device or a FIFO is written straight into, opened without waiting. A folder is refused. Returns
// 0, or the system's error number of the step that failed (ENOSPC for a full disk), with no file replaced.
int writeFileWhole(const std::filesystem::path& file, std::string_view bytes, LinkName link);

} // namespace store
