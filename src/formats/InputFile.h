#pragma once

#include <cstdint>
#include <filesystem>
#include <stop_token>
#include <string>

namespace formats {

// The largest file an import reads. Every format is read entry by entry into packed records, so an import
// holds a few times the file at most.
inline constexpr std::uintmax_t kMaxImportFileSize = 256ull * 1024 * 1024;

// The text of a file to import, or what is wrong with it.
struct InputText {
    std::string text; // UTF-8 when it was UTF-16 (with or without a byte order mark), else the file's bytes
    std::string problem;
    std::string notice; // something the summary should say about how it was read
};

// Reads a file to import: it must exist, be a regular file that can be read, hold no more than 256 MiB
// and something besides blanks, and be text (no NUL bytes or other control characters that text does
// not hold). A UTF-16 file is read as such: by its byte order mark, or without one by its zero bytes.
// A stop asked ends the reading early with the problem "the reading was cancelled".
InputText readInputFile(const std::filesystem::path& file, const std::stop_token& stop = {});

// The problem of a reading ended by a stop; its result is not used.
inline constexpr const char* kReadingCancelled = "the reading was cancelled";

} // namespace formats
