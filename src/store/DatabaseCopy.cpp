#include "store/DatabaseCopy.h"

#include "store/ConnectionGuard.h"
#include "store/Log.h"
#include "store/TemporaryCopies.h"
#include "store/WriteFailure.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>

namespace store {
namespace fs = std::filesystem;
namespace {

using Side = CopyFailure::Side;

// Bytes 18 and 19 of a database file's header are 2 in write-ahead-log mode.
bool inWriteAheadLogMode(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    char header[20] = {};
    if (!in.read(header, sizeof header))
        return false;
    return header[18] == 2 || header[19] == 2;
}

// A folder of our own that is removed with everything in it when this goes.
class PrivateFolder {
public:
    explicit PrivateFolder(const fs::path& besides) {
        std::string pattern = (besides / temporaryCopyPattern()).string();
        if (!::mkdtemp(pattern.data())) {
            error_ = errno;
            return;
        }
        path_ = pattern;
        // While it is in use, no other organizer takes it for a leftover.
        inUse_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (inUse_ >= 0)
            markInUse(inUse_);
    }
    ~PrivateFolder() {
        std::error_code error;
        if (!path_.empty())
            fs::remove_all(path_, error);
        if (error)
            logFailure("The copy's working folder " + path_.string() + " stays: " + error.message());
        if (inUse_ >= 0)
            ::close(inUse_);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const fs::path& path() const { return path_; }
    int error() const { return error_; }

private:
    fs::path path_;
    int error_ = 0;
    int inUse_ = -1;
};

// A failure of the copy itself: what can only come from writing goes to the target, the rest to the
// source.
Side sideOf(int extendedCode) {
    switch (extendedCode & 0xFF) {
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return Side::Target;
    default:
        break;
    }
    switch (extendedCode) {
    case SQLITE_IOERR_WRITE:
    case SQLITE_IOERR_FSYNC:
    case SQLITE_IOERR_DIR_FSYNC:
    case SQLITE_IOERR_TRUNCATE:
    case SQLITE_IOERR_DELETE:
        return Side::Target;
    default:
        return Side::Source;
    }
}

std::string sourceReason(int extendedCode, int systemErrno) {
    switch (extendedCode & 0xFF) {
    case SQLITE_NOTADB:
        return "it is not an organizer database file";
    case SQLITE_CORRUPT:
        return "it is damaged";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "it is locked by another program";
    default:
        break;
    }
    if (extendedCode == SQLITE_READONLY_ROLLBACK)
        return "it holds a change another program left unfinished";
    return failureReason(extendedCode, systemErrno);
}

std::optional<CopyFailure> syncToDisk(const fs::path& file) {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return CopyFailure{Side::Target, std::strerror(errno)};
    const bool synced = ::fsync(descriptor) == 0;
    const int error = errno;
    ::close(descriptor);
    if (!synced)
        return CopyFailure{Side::Target, std::strerror(error)};
    return std::nullopt;
}

// Copies the file and its write-ahead log into the folder; returns the snapshot's path.
std::optional<CopyFailure> takeSnapshot(const fs::path& source, const fs::path& folder, fs::path& snapshot) {
    snapshot = folder / "snapshot.mdb";
    std::error_code error;
    fs::copy_file(source, snapshot, error);
    if (error)
        return CopyFailure{Side::Source, error.message()};
    const fs::path log = fs::path(source.string() + "-wal");
    if (fs::exists(log, error)) {
        fs::copy_file(log, fs::path(snapshot.string() + "-wal"), error);
        if (error)
            return CopyFailure{Side::Source, error.message()};
    }
    return std::nullopt;
}

} // namespace

std::optional<CopyFailure> copyDatabase(const fs::path& sourceFile, const fs::path& targetFile) {
    std::error_code error;
    // Absolute paths, so that no name is ever read as an SQLite URI ("file:...").
    const fs::path source = fs::absolute(sourceFile, error);
    const fs::path target = fs::absolute(targetFile, error);
    if (std::string problem = notARegularFileProblem(source); !problem.empty())
        return CopyFailure{Side::Source, problem};
    // The system's own reason when the file cannot be read at all ("Permission denied").
    if (::access(source.c_str(), R_OK) != 0)
        return CopyFailure{Side::Source, std::strerror(errno)};

    std::optional<PrivateFolder> folder;
    fs::path readFrom = source;
    if (inWriteAheadLogMode(source) || fs::exists(source.string() + "-wal", error)) {
        folder.emplace(target.parent_path());
        if (folder->path().empty())
            return CopyFailure{Side::Target, std::strerror(folder->error())};
        if (auto failure = takeSnapshot(source, folder->path(), readFrom))
            return failure;
    }

    std::unique_ptr<SQLite::Database> db;
    try {
        db = std::make_unique<SQLite::Database>(readFrom.string(), SQLite::OPEN_READONLY, 2000);
        guardConnection(*db);
        SQLite::Statement vacuum(*db, "VACUUM INTO ?");
        vacuum.bind(1, target.string());
        vacuum.exec();
    } catch (const SQLite::Exception& failure) {
        const int code = failure.getExtendedErrorCode();
        const int systemErrno = db ? sqlite3_system_errno(db->getHandle()) : 0;
        // Nothing is written before the source is open.
        const Side side = db ? sideOf(code) : Side::Source;
        return CopyFailure{side, side == Side::Source ? sourceReason(code, systemErrno)
                                                      : failureReason(code, systemErrno)};
    }
    db.reset();
    return syncToDisk(target);
}

} // namespace store
