#include "store/WriteFailure.h"

#include "store/TemporaryCopies.h"

#include <SQLiteCpp/Transaction.h>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store {

std::string failureReason(int extendedResultCode, int systemErrno) {
    const int primary = extendedResultCode & 0xFF;
    if (primary == SQLITE_FULL)
        return std::strerror(ENOSPC);
    if ((primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) && systemErrno != 0)
        return std::strerror(systemErrno);
    return sqlite3_errstr(extendedResultCode);
}

namespace {

// When SQLite cannot make a file beside the database (its rollback journal), the unix VFS tries once more
// to open it read-only and keeps the error number of that second try: "No such file or directory",
// whatever the first said (no free inodes, a read-only file system, a quota). Making a file of our own in
// the same folder meets the same condition and gives its reason; 0 when that file can be made after all.
int reasonForNewFileIn(const std::filesystem::path& folder) {
    std::string pattern = (folder / temporaryCopyPattern()).string();
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0)
        return errno;
    ::close(descriptor);
    ::unlink(pattern.c_str());
    return 0;
}

} // namespace

std::string failureReason(const SQLite::Exception& failure, SQLite::Database& db) {
    int systemErrno = sqlite3_system_errno(db.getHandle());
    if ((failure.getExtendedErrorCode() & 0xFF) == SQLITE_CANTOPEN && systemErrno == ENOENT) {
        const char* file = sqlite3_db_filename(db.getHandle(), "main");
        std::error_code error;
        if (file && *file && std::filesystem::exists(file, error))
            if (const int reason = reasonForNewFileIn(std::filesystem::path(file).parent_path()); reason != 0)
                systemErrno = reason;
    }
    return failureReason(failure.getExtendedErrorCode(), systemErrno);
}

std::string inSentence(std::string reason) {
    if (!reason.empty())
        reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
    return reason;
}

std::string notARegularFileProblem(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return errno == ENOENT ? "it does not exist" : inSentence(std::strerror(errno));
    return S_ISREG(info.st_mode) ? std::string() : "it is not a file";
}

std::string writeProblemSentence(const std::filesystem::path& file, const std::string& reason) {
    return "The organizer database file \"" + file.string() + "\" cannot be written: " + inSentence(reason) +
           ".";
}

std::string writeProblem(Connection& connection, const SQLite::Exception& failure) {
    return writeProblemSentence(connection.path(), failureReason(failure, connection.db()));
}

std::string writeInTransaction(Connection& connection,
                               const std::function<void(SQLite::Database&)>& statements) {
    try {
        SQLite::Transaction transaction(connection.db());
        try {
            statements(connection.db());
            transaction.commit();
        } catch (const SQLite::Exception& failure) {
            // Taken before the transaction's rollback runs its own statement.
            return writeProblem(connection, failure);
        }
    } catch (const SQLite::Exception& failure) {
        return writeProblem(connection, failure);
    }
    return {};
}

} // namespace store
