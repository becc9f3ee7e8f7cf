#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace store {

// Why a database copy failed, and on which side: reading the source or writing the copy.
struct CopyFailure {
    enum class Side { Source, Target };
    Side side;
    // The end of a sentence for the user: "it is not an organizer database file", "No space left on
    // device".
    std::string reason;
};

// Writes a copy of an SQLite database file to target through SQLite (VACUUM INTO): it holds every
// transaction committed to the source, those still in its write-ahead log included, it is in
// rollback-journal mode like every file the organizer writes, and it is synced to disk. Target must
// not exist or be an empty file; on failure it may hold part of a copy, which the caller removes.
// The source is only read: it is opened read-only on a guarded connection (guardConnection). A source
// in write-ahead-log mode is read from a snapshot of the file and its log in a folder of our own
// beside target (a temporary copy, see TemporaryCopies.h), because SQLite would otherwise leave its
// shared-memory file beside the source. Nothing of the copy's making is left beside target but target.
std::optional<CopyFailure> copyDatabase(const std::filesystem::path& source,
                                        const std::filesystem::path& target);

} // namespace store
