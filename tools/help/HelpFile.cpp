/*
 * Turns a help file's name into the places it may be in and picks the first that holds a file. The
 * search walks the same list that a caller can show when nothing is found.
 */
#include "HelpFile.h"

#include <QDir>
#include <QFileInfo>

namespace help {

QStringList helpFileCandidates(const QString& name, const QString& currentDirectory,
                               const QString& programDirectory) {
    if (name.isEmpty())
        return {};
    QStringList candidates{QDir::cleanPath(QDir(currentDirectory).absoluteFilePath(name))};
    const QString fileName = QFileInfo(name).fileName();
    // A name such as "docs/" or ".." has no file name of its own and would lead to a folder here.
    if (fileName.isEmpty() || fileName == QStringLiteral(".") || fileName == QStringLiteral(".."))
        return candidates;
    const QDir program(programDirectory);
    candidates << QDir::cleanPath(program.absoluteFilePath(fileName))
               << QDir::cleanPath(program.absoluteFilePath(QStringLiteral("../share/kestrova/") + fileName));
    return candidates;
}

QString resolveHelpFile(const QString& name, const QString& currentDirectory,
                        const QString& programDirectory) {
    for (const QString& candidate : helpFileCandidates(name, currentDirectory, programDirectory))
        if (QFileInfo(candidate).isFile())
            return candidate;
    return {};
}

} // namespace help
