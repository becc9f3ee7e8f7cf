#pragma once

#include <chrono>
#include <filesystem>
#include <string_view>

namespace store {

// Every temporary copy the organizer makes beside a file it replaces is named with this prefix and six
// letters or digits (".kestrova-copy-a1B2c3"); SQLite's own files beside one carry a further suffix.
inline constexpr std::string_view kTemporaryCopyPrefix = ".kestrova-copy-";

// Whether a file or folder name is one of those temporary copies, or a file SQLite keeps beside one
// ("-journal", "-wal", "-shm").
bool isTemporaryCopyName(std::string_view name);

// Removes from a folder the temporary copies that a copy stopped at the wrong moment (a crash, a kill)
// left behind: only entries named as ours (isTemporaryCopyName) that are plain files or folders, and
// only those unchanged for at least minimumAge, so a copy that another running organizer is making
// right now stays. Returns how many were removed; an entry that cannot be removed is skipped.
int removeStaleCopies(const std::filesystem::path& folder,
                      std::chrono::seconds minimumAge = std::chrono::minutes(15));

} // namespace store
