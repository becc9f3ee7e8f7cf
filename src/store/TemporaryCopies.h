#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace store {

// Every temporary copy the organizer makes beside a file it replaces is named with this prefix, the id of
// the process making it and six letters or digits (".kestrova-copy-4711-a1B2c3"); SQLite's own files
// beside one carry a further suffix. Copies made before the process id was in the name lack it
// (".kestrova-copy-a1B2c3").
inline constexpr std::string_view kTemporaryCopyPrefix = ".kestrova-copy-";

// The name pattern for a new temporary copy of this process, ending in the six X that mkstemp,
// mkdtemp and QTemporaryFile replace.
std::string temporaryCopyPattern();

// Whether a file or folder name is one of those temporary copies, or a file SQLite keeps beside one
// ("-journal", "-wal", "-shm").
bool isTemporaryCopyName(std::string_view name);

// The id of the process that made a temporary copy, when its name holds one.
std::optional<long> temporaryCopyMaker(std::string_view name);

// Marks an open temporary copy (a file, or a folder opened read-only) as in use for as long as the
// descriptor stays open, so that no other organizer removes it as left behind. False when the system
// keeps no such marks there.
bool markInUse(int descriptor);

// Removes from a folder the temporary copies that a copy stopped at the wrong moment (a crash, a kill)
// left behind: only entries named as ours (isTemporaryCopyName) that are plain files or folders and
// that no one marks as in use (markInUse); of those, a copy whose name holds a process id goes when no
// process of that id runs, and an older copy without one when it is unchanged for at least minimumAge.
// A copy that a running organizer is making right now stays. Returns how many were removed; an entry
// that cannot be removed is skipped.
int removeStaleCopies(const std::filesystem::path& folder,
                      std::chrono::seconds minimumAge = std::chrono::minutes(15));

} // namespace store
