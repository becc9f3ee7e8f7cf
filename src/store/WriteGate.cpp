// The write gate of a connection whose whole-file check was deferred.
#include "store/Database.h"
#include "store/IntegrityCheck.h"
#include "store/Log.h"
#include "store/WriteFailure.h"

#include <sqlite3.h>

namespace store {

void Connection::deferWholeFileCheck(std::shared_ptr<CheckedFiles> remembered) {
    db().exec("PRAGMA synchronous=FULL");
    // SQLite itself refuses writes from here until the check has passed.
    db().exec("PRAGMA query_only=ON");
    writable_ = false;
    std::optional<FileStamp> stamp;
    if (remembered)
        stamp = stampOf(db(), path_);
    check_ = std::make_shared<IntegrityCheck>(path_, std::move(remembered), stamp);
}

bool Connection::openForWriting() {
    try {
        db().exec("PRAGMA query_only=OFF");
        // Set only now: leaving another journal mode writes to the file.
        db().exec("PRAGMA journal_mode=DELETE");
    } catch (const SQLite::Exception&) {
        logCaughtFailure("The file cannot be opened for writing");
        sqlite3_exec(db().getHandle(), "PRAGMA query_only=ON", nullptr, nullptr, nullptr);
        return false;
    }
    writable_ = true;
    return true;
}

Connection::WriteGate Connection::writeGate() const {
    if (!check_)
        return WriteGate::Open;
    switch (check_->state()) {
    case IntegrityCheck::State::Passed:
        return WriteGate::Open;
    case IntegrityCheck::State::Failed:
        return WriteGate::Closed;
    case IntegrityCheck::State::Pending:
        break;
    }
    return WriteGate::Held;
}

bool Connection::admitWrite() {
    if (!check_)
        return writable_;
    if (writable_) {
        // A file remembered as checked was written at once; its confirmation behind the window may
        // since have found it damaged.
        if (check_->state() == IntegrityCheck::State::Failed) {
            closeForWriting();
            return false;
        }
        check_->giveWayToWrite();
        return true;
    }
    // The window's thread waits for a check running behind it in its own way, painting meanwhile.
    if (checkWait_ && check_->state() == IntegrityCheck::State::Pending)
        checkWait_();
    if (check_->run() != IntegrityCheck::State::Passed)
        return false;
    return openForWriting();
}

void Connection::setCheckWait(std::function<void()> wait) {
    checkWait_ = std::move(wait);
}

void Connection::closeForWriting() {
    sqlite3_exec(db().getHandle(), "PRAGMA query_only=ON", nullptr, nullptr, nullptr);
    writable_ = false;
}

std::string Connection::refusedWriteProblem() const {
    if (check_ && check_->state() == IntegrityCheck::State::Failed)
        return problemSentence(path_, check_->problem());
    return writeProblemSentence(path_, "SQLite would not open it for writing");
}

} // namespace store
