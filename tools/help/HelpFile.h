#pragma once

#include <QString>
#include <QStringList>

namespace help {

// The help file opened when none is named.
inline const QString kDefaultHelpFile = QStringLiteral("kestrova.hlp");

// Where the viewer looks for a help file, in order: the name as given (relative to the current
// directory), then beside the viewer program, then in ../share/kestrova/ next to it. The last two use
// only the file's own name, so a name with folders in it cannot lead out of those places.
QStringList helpFileCandidates(const QString& name, const QString& currentDirectory,
                               const QString& programDirectory);

// The first candidate that is a file, as a clean absolute path; empty when there is none.
QString resolveHelpFile(const QString& name, const QString& currentDirectory,
                        const QString& programDirectory);

} // namespace help
