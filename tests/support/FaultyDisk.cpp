/*
 * Wraps SQLite's default VFS in a shim that forwards file calls to the real one and turns chosen
 * writes, truncations or syncs into errors. A Fault fills in the one global fault state;
 * shimWrite, shimTruncate and shimSync ask failsNow, which compares that state with the file's
 * name and the operation. Each open file is a ShimFile header with the real VFS's file right
 * behind it, and realOf steps from one to the other. Because the state is global, Faults must not
 * overlap: a second one overwrites the first, and the end of either disarms both.
 */
#include "support/FaultyDisk.h"

#include <cerrno>
#include <sqlite3.h>
#include <stdexcept>
#include <string_view>

namespace testing_support {
namespace {

using Operation = FaultyDisk::Operation;

struct FaultState {
    // While this is false the shim only forwards, whatever the other fields hold.
    bool armed = false;
    std::string folder; // with a trailing '/'
    int systemErrno = 0;
    Operation operation = Operation::Write;
    // Matching operations still to let through; it counts down to 0 and stays there, so from then
    // on each match fails.
    int passing = 0;
    int failures = 0;
    // What the shim gives as the system's error number after a failure of its own.
    int lastErrno = 0;
} fault;

// Set once by installShim and kept for the rest of the process; a non-null value also means that
// the wrapping was begun.
sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs shimVfs;

// SQLite allocates shimVfs.szOsFile bytes per open file: this header, then the unix VFS's own file.
struct ShimFile {
    // Must stay the first member: SQLite handles the block as a sqlite3_file and reads pMethods at
    // its start.
    sqlite3_file base;
    // The name SQLite opened the file by; SQLite keeps it valid until xClose.
    const char* name;
};

// The real file begins right after the header, at byte 16 where pointers take 8 bytes. szOsFile in
// installShim has to reserve the same layout.
sqlite3_file* realOf(sqlite3_file* file) {
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(ShimFile));
}

// Decides whether this call fails and does the counting, so it may be asked only once per
// operation. With passing = 2 the first two matching calls return false, and the third and later
// ones return true.
bool failsNow(sqlite3_file* file, Operation operation) {
    const char* name = reinterpret_cast<ShimFile*>(file)->name;
    // SQLite opens some temporary files without a name, and those never match. The folder's
    // trailing slash keeps "/tmp/a/" from matching "/tmp/ab/x.db", and a name shorter than the
    // folder gives a shorter piece, which differs too.
    if (!fault.armed || fault.operation != operation || !name ||
        std::string_view(name).substr(0, fault.folder.size()) != fault.folder)
        return false;
    if (fault.passing > 0) {
        --fault.passing;
        return false;
    }
    ++fault.failures;
    fault.lastErrno = fault.systemErrno;
    errno = fault.systemErrno;
    return true;
}

int shimClose(sqlite3_file* file) {
    return realOf(file)->pMethods->xClose(realOf(file));
}
// Reads are not among the operations that can fail, so a file stays readable while its writes are
// refused.
int shimRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return realOf(file)->pMethods->xRead(realOf(file), buffer, amount, offset);
}
int shimWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    if (failsNow(file, Operation::Write))
        // As the unix VFS does: a full disk carries no error number, anything else does.
        return fault.systemErrno == ENOSPC ? SQLITE_FULL : SQLITE_IOERR_WRITE;
    return realOf(file)->pMethods->xWrite(realOf(file), buffer, amount, offset);
}
int shimTruncate(sqlite3_file* file, sqlite3_int64 size) {
    // Unlike a write, a truncation or a sync gives its own I/O error code for any errno, ENOSPC
    // included.
    if (failsNow(file, Operation::Truncate))
        return SQLITE_IOERR_TRUNCATE;
    return realOf(file)->pMethods->xTruncate(realOf(file), size);
}
int shimSync(sqlite3_file* file, int flags) {
    if (failsNow(file, Operation::Sync))
        return SQLITE_IOERR_FSYNC;
    return realOf(file)->pMethods->xSync(realOf(file), flags);
}
int shimFileSize(sqlite3_file* file, sqlite3_int64* size) {
    return realOf(file)->pMethods->xFileSize(realOf(file), size);
}
int shimLock(sqlite3_file* file, int lock) {
    return realOf(file)->pMethods->xLock(realOf(file), lock);
}
int shimUnlock(sqlite3_file* file, int lock) {
    return realOf(file)->pMethods->xUnlock(realOf(file), lock);
}
int shimCheckReservedLock(sqlite3_file* file, int* result) {
    return realOf(file)->pMethods->xCheckReservedLock(realOf(file), result);
}
int shimFileControl(sqlite3_file* file, int operation, void* argument) {
    return realOf(file)->pMethods->xFileControl(realOf(file), operation, argument);
}
int shimSectorSize(sqlite3_file* file) {
    return realOf(file)->pMethods->xSectorSize(realOf(file));
}
int shimDeviceCharacteristics(sqlite3_file* file) {
    return realOf(file)->pMethods->xDeviceCharacteristics(realOf(file));
}
int shimShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** memory) {
    return realOf(file)->pMethods->xShmMap(realOf(file), region, size, extend, memory);
}
int shimShmLock(sqlite3_file* file, int offset, int count, int flags) {
    return realOf(file)->pMethods->xShmLock(realOf(file), offset, count, flags);
}
void shimShmBarrier(sqlite3_file* file) {
    realOf(file)->pMethods->xShmBarrier(realOf(file));
}
int shimShmUnmap(sqlite3_file* file, int deleteFlag) {
    return realOf(file)->pMethods->xShmUnmap(realOf(file), deleteFlag);
}
int shimFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pointer) {
    return realOf(file)->pMethods->xFetch(realOf(file), offset, amount, pointer);
}
int shimUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* pointer) {
    return realOf(file)->pMethods->xUnfetch(realOf(file), offset, pointer);
}

// Version 3 tells SQLite that the table reaches as far as xFetch and xUnfetch, so shared memory
// for WAL and memory-mapped reads go through the shim as well. The order is that of
// sqlite3_io_methods.
const sqlite3_io_methods shimMethods = {3,
                                        shimClose,
                                        shimRead,
                                        shimWrite,
                                        shimTruncate,
                                        shimSync,
                                        shimFileSize,
                                        shimLock,
                                        shimUnlock,
                                        shimCheckReservedLock,
                                        shimFileControl,
                                        shimSectorSize,
                                        shimDeviceCharacteristics,
                                        shimShmMap,
                                        shimShmLock,
                                        shimShmBarrier,
                                        shimShmUnmap,
                                        shimFetch,
                                        shimUnfetch};

int shimOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    reinterpret_cast<ShimFile*>(file)->name = name;
    sqlite3_file* real = realOf(file);
    // Cleared before the real open, so that an open which fails without setting methods leaves
    // null here and not whatever the memory held.
    real->pMethods = nullptr;
    const int result = realVfs->xOpen(realVfs, name, real, flags, outFlags);
    // SQLite closes a file whose methods are set, even after a failed open.
    file->pMethods = real->pMethods ? &shimMethods : nullptr;
    return result;
}
int shimDelete(sqlite3_vfs*, const char* name, int syncFolder) {
    return realVfs->xDelete(realVfs, name, syncFolder);
}
int shimAccess(sqlite3_vfs*, const char* name, int flags, int* result) {
    return realVfs->xAccess(realVfs, name, flags, result);
}
int shimFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return realVfs->xFullPathname(realVfs, name, size, out);
}
void* shimDlOpen(sqlite3_vfs*, const char* name) {
    return realVfs->xDlOpen(realVfs, name);
}
void shimDlError(sqlite3_vfs*, int size, char* message) {
    realVfs->xDlError(realVfs, size, message);
}
void (*shimDlSym(sqlite3_vfs*, void* library, const char* symbol))(void) {
    return realVfs->xDlSym(realVfs, library, symbol);
}
void shimDlClose(sqlite3_vfs*, void* library) {
    realVfs->xDlClose(realVfs, library);
}
int shimRandomness(sqlite3_vfs*, int size, char* out) {
    return realVfs->xRandomness(realVfs, size, out);
}
int shimSleep(sqlite3_vfs*, int microseconds) {
    return realVfs->xSleep(realVfs, microseconds);
}
int shimCurrentTime(sqlite3_vfs*, double* now) {
    return realVfs->xCurrentTime(realVfs, now);
}
int shimGetLastError(sqlite3_vfs*, int size, char* message) {
    // SQLite asks for this after an I/O error to fill sqlite3_system_errno. Once an operation was
    // made to fail, its number is given until the Fault ends or a new one begins.
    if (fault.lastErrno != 0)
        return fault.lastErrno;
    return realVfs->xGetLastError(realVfs, size, message);
}
int shimCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) {
    return realVfs->xCurrentTimeInt64(realVfs, now);
}

void installShim() {
    // A second pass would find the shim itself as the default VFS and make it forward to itself
    // without end.
    if (realVfs)
        return;
    realVfs = sqlite3_vfs_find(nullptr);
    // Version 2 brought xCurrentTimeInt64, which the shim forwards.
    if (!realVfs || realVfs->iVersion < 2)
        throw std::runtime_error("no default SQLite VFS to wrap");
    // The copy keeps what is not replaced below, such as the version and the longest path length.
    shimVfs = *realVfs;
    shimVfs.pNext = nullptr;
    shimVfs.zName = "kestrova-faulty-disk";
    // SQLite allocates this much per open file: the header plus what the real VFS needs for its
    // own.
    shimVfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + realVfs->szOsFile;
    shimVfs.pAppData = nullptr;
    shimVfs.xOpen = shimOpen;
    shimVfs.xDelete = shimDelete;
    shimVfs.xAccess = shimAccess;
    shimVfs.xFullPathname = shimFullPathname;
    shimVfs.xDlOpen = shimDlOpen;
    shimVfs.xDlError = shimDlError;
    shimVfs.xDlSym = shimDlSym;
    shimVfs.xDlClose = shimDlClose;
    shimVfs.xRandomness = shimRandomness;
    shimVfs.xSleep = shimSleep;
    shimVfs.xCurrentTime = shimCurrentTime;
    shimVfs.xGetLastError = shimGetLastError;
    shimVfs.xCurrentTimeInt64 = shimCurrentTimeInt64;
    // The 1 makes the shim the default, so connections opened without naming a VFS use it.
    if (sqlite3_vfs_register(&shimVfs, 1) != SQLITE_OK)
        throw std::runtime_error("the SQLite VFS shim could not be registered");
}

} // namespace

void FaultyDisk::install() {
    installShim();
}

FaultyDisk::Fault::Fault(const std::filesystem::path& folder, int systemErrno, Operation operation,
                         int passing) {
    // Comes first, so that a Fault works without an earlier install().
    installShim();
    // SQLite opens files by their full path with links resolved.
    fault.folder = std::filesystem::weakly_canonical(folder).string();
    // An empty path becomes "/", which matches every absolute name.
    if (fault.folder.empty() || fault.folder.back() != '/')
        fault.folder += '/';
    fault.systemErrno = systemErrno;
    fault.operation = operation;
    fault.passing = passing;
    fault.failures = 0;
    fault.lastErrno = 0;
    // Armed last, when the folder, the counters and the error number all belong to this Fault.
    fault.armed = true;
}

FaultyDisk::Fault::~Fault() {
    // The shim stays registered and goes back to plain forwarding, so connections opened through
    // it remain usable.
    fault.armed = false;
    fault.lastErrno = 0;
}

int FaultyDisk::Fault::failures() const {
    return fault.failures;
}

} // namespace testing_support
