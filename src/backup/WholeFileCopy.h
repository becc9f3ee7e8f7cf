#pragma once

#include <QString>
#include <functional>

namespace backup {

// Looks at the finished copy before it replaces anything; returns an empty text to let it in, else a
// sentence for the user saying why it is refused.
using CopyCheck = std::function<QString(const QString& copyPath)>;

// Copies source over target as a whole or not at all: the bytes go to a temporary file in the target's
// directory, are synced to disk, pass the check (when one is given) and only then are renamed over
// target. On any failure the temporary file is removed, target is left as it was, and the result is a
// sentence for the user naming the file and the problem in the system's words; on success the result
// is empty. A target that is a symbolic link is itself replaced; its destination is never written.
QString replaceWithCopy(const QString& source, const QString& target, const CopyCheck& check = {});

// Words a refusal of the source for the user, given the reason ("it is damaged").
using SourceRefusal = std::function<QString(const QString& reason)>;

// Replaces target with a copy of the organizer database file source, as a whole or not at all like
// replaceWithCopy, but made through SQLite (store::copyDatabase): every transaction committed to the
// source arrives, those still in its write-ahead log included, and the copy is in rollback-journal
// mode. The copy must pass store::checkOrganizerFile before it replaces anything. Whatever is wrong
// with the source (unreadable, not an organizer database, damaged, a schema beyond the organizer's) is
// worded by refuse; a failure to write the copy is worded as by replaceWithCopy. SQLite's files left
// beside the replaced file (journal, write-ahead log) go with it, since SQLite would otherwise apply them
// to the new file.
QString replaceWithOrganizerCopy(const QString& source, const QString& target, const SourceRefusal& refuse);

} // namespace backup
