#include "backup/WholeFileCopy.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace backup {
namespace {

namespace fs = std::filesystem;

fs::path toPath(const QString& path) {
    return fs::path(QFile::encodeName(path).toStdString());
}

// System texts start with a capital letter; inside a sentence they read better without it.
QString inSentence(QString problem) {
    if (!problem.isEmpty())
        problem[0] = problem[0].toLower();
    return problem;
}

QString cannotCopy(const QString& source, const QString& problem) {
    return QStringLiteral("The file \"%1\" cannot be copied: %2. Nothing was changed.")
        .arg(source, inSentence(problem));
}

QString cannotWrite(const QString& target, const QString& problem) {
    return QStringLiteral("The file \"%1\" cannot be written: %2. Nothing was changed.")
        .arg(target, inSentence(problem));
}

QString systemProblem(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

bool entryExists(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// A file nobody may write stays as it is, even for a user who could force the write.
bool isWriteProtected(const fs::path& path) {
    std::error_code error;
    const fs::perms perms = fs::status(path, error).permissions();
    if (error)
        return false;
    return (perms & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) ==
           fs::perms::none;
}

} // namespace

QString replaceWithCopy(const QString& source, const QString& target, const CopyCheck& check) {
    const fs::path targetPath = toPath(target);
    const bool replacing = entryExists(targetPath);

    if (!entryExists(toPath(source)))
        return cannotCopy(source, QStringLiteral("it does not exist"));
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        return cannotCopy(source, input.errorString());
    if (replacing && isWriteProtected(targetPath))
        return cannotWrite(target, QStringLiteral("it is read-only"));

    // The temporary file sits beside the target so that the final rename stays on one file system.
    QTemporaryFile copy(QFileInfo(target).absolutePath() + QStringLiteral("/.kestrova-copy-XXXXXX"));
    if (!copy.open())
        return cannotWrite(target, copy.errorString());

    char buffer[64 * 1024];
    for (;;) {
        const qint64 count = input.read(buffer, sizeof buffer);
        if (count < 0)
            return cannotCopy(source, input.errorString());
        if (count == 0)
            break;
        if (copy.write(buffer, count) != count)
            return cannotWrite(target, copy.errorString());
    }
    if (!copy.flush())
        return cannotWrite(target, copy.errorString());
    if (::fsync(copy.handle()) != 0)
        return cannotWrite(target, systemProblem(errno));
    copy.close();

    const fs::path copyPath = toPath(copy.fileName());
    std::error_code error;
    // A replaced file keeps its permissions; a new one gets the source's, and its owner may always write it.
    const fs::perms perms = replacing ? fs::status(targetPath, error).permissions()
                                      : fs::status(toPath(source), error).permissions() |
                                            fs::perms::owner_read | fs::perms::owner_write;
    if (!error)
        fs::permissions(copyPath, perms, error);

    if (check) {
        const QString refusal = check(copy.fileName());
        if (!refusal.isEmpty())
            return refusal;
    }

    fs::rename(copyPath, targetPath, error);
    if (error)
        return cannotWrite(target, QString::fromStdString(error.message()));
    copy.setAutoRemove(false);
    return {};
}

} // namespace backup
