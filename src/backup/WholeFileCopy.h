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
// sentence for the user naming the file and the problem; on success the result is empty.
// A target that is a symbolic link is itself replaced; its destination is never written.
QString replaceWithCopy(const QString& source, const QString& target, const CopyCheck& check = {});

} // namespace backup
