#include "store/WriteFailure.h"

#include <SQLiteCpp/Transaction.h>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <sqlite3.h>

namespace store {

std::string failureReason(int extendedResultCode, int systemErrno) {
    const int primary = extendedResultCode & 0xFF;
    if (primary == SQLITE_FULL)
        return std::strerror(ENOSPC);
    if ((primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) && systemErrno != 0)
        return std::strerror(systemErrno);
    return sqlite3_errstr(extendedResultCode);
}

std::string failureReason(const SQLite::Exception& failure, SQLite::Database& db) {
    return failureReason(failure.getExtendedErrorCode(), sqlite3_system_errno(db.getHandle()));
}

std::string writeProblemSentence(const std::filesystem::path& file, const std::string& reason) {
    std::string inSentence = reason;
    // System texts start with a capital letter; inside a sentence they read better without it.
    if (!inSentence.empty())
        inSentence[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(inSentence[0])));
    return "The organizer database file \"" + file.string() + "\" cannot be written: " + inSentence + ".";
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
