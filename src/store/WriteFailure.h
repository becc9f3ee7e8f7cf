#pragma once

#include "store/Database.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <filesystem>
#include <functional>
#include <string>

namespace store {

// Why an SQLite operation failed, in the system's words where the system gave a reason ("No space
// left on device", "Input/output error"), else in SQLite's ("database is locked"). The system's error
// number counts only for the kinds of failure that carry one (I/O errors and files that cannot be
// opened); a full disk is named as such, since SQLite reports it without an error number.
std::string failureReason(int extendedResultCode, int systemErrno);

// The reason for a failure just caught from a statement on this database handle; call it before the
// next statement, which may replace the system's error number.
std::string failureReason(const SQLite::Exception& failure, SQLite::Database& db);

// A system's reason as it reads inside a sentence: its texts start with a capital letter ("No space
// left on device" becomes "no space left on device").
std::string inSentence(std::string reason);

// Why a path names no regular file, in the words of a sentence's end: "it does not exist", "it is not a
// file", or the system's reason when it cannot even be looked at ("too many levels of symbolic links");
// empty when it names one.
std::string notARegularFileProblem(const std::filesystem::path& file);

// A sentence for the user about a write to a database file that failed: it names the file and the
// reason, e.g. The organizer database file "/home/ann/Kestrova.mdb" cannot be written: no space left
// on device.
std::string writeProblemSentence(const std::filesystem::path& file, const std::string& reason);

// writeProblemSentence for a failure just caught from a write on the connection.
std::string writeProblem(Connection& connection, const SQLite::Exception& failure);

// Runs the statements of one change in a single transaction and commits it. Returns an empty text
// when the whole change is in the file; otherwise none of it is, and the result is writeProblem().
std::string writeInTransaction(Connection& connection,
                               const std::function<void(SQLite::Database&)>& statements);

} // namespace store
