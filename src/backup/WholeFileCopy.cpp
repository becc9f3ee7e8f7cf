#include "backup/WholeFileCopy.h"

#include "store/Database.h"
#include "store/DatabaseCopy.h"
#include "store/TemporaryCopies.h"
#include "store/WholeFileWrite.h"
#include "ui/LocalPath.h"
#include "ui/Log.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace backup {
namespace {

namespace fs = std::filesystem;

// System texts start with a capital letter; inside a sentence they read better without it.
QString inSentence(QString problem) {
    if (!problem.isEmpty())
        problem[0] = problem[0].toLower();
    return problem;
}

QString cannotCopy(const QString& source, const QString& problem) {
    return QCoreApplication::translate("backup::WholeFileCopy",
                                       "The file \"%1\" cannot be copied: %2. Nothing was changed.")
        .arg(source, inSentence(problem));
}

QString cannotWrite(const QString& target, const QString& problem) {
    return QCoreApplication::translate("backup::WholeFileCopy",
                                       "The file \"%1\" cannot be written: %2. Nothing was changed.")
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

// SQLite's files beside a database file.
void removeSideFiles(const fs::path& database) {
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const fs::path side(database.string() + suffix);
        if (std::error_code error; !fs::remove(side, error) && error)
            qCWarning(kestrovaLog) << "A file beside the database stays:" << side.c_str()
                                   << error.message().c_str();
    }
}

// Makes the rename of an entry in the folder last through a power cut.
void syncFolder(const fs::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0 || ::fsync(descriptor) != 0)
        qCWarning(kestrovaLog) << "The folder" << folder.c_str()
                               << "cannot be synced:" << std::strerror(errno);
    if (descriptor >= 0)
        ::close(descriptor);
}

// Fills the open temporary copy; returns a sentence for the user when it cannot.
using CopyWriter = std::function<QString(QTemporaryFile& copy)>;

QString copyBytes(const QString& source, const QString& target, QTemporaryFile& copy) {
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        return cannotCopy(source, input.errorString());
    char buffer[64 * 1024];
    for (;;) {
        const qint64 count = input.read(buffer, sizeof buffer);
        if (count < 0)
            return cannotCopy(source, input.errorString());
        if (count == 0)
            break;
        // Written here rather than through QFile, which reports a short write as an unknown error.
        if (const int error =
                store::writeAll(copy.handle(), std::string_view(buffer, static_cast<std::size_t>(count)));
            error != 0)
            return cannotWrite(target, systemProblem(error));
    }
    if (::fsync(copy.handle()) != 0)
        return cannotWrite(target, systemProblem(errno));
    return {};
}

struct Replacement {
    QString source;
    QString target;
    SourceRefusal sourceProblem;
    CopyWriter write;
    CopyCheck check;
    // The replaced file's journal and write-ahead log go before the copy takes its place.
    bool dropSideFiles = false;
};

QString replace(const Replacement& job) {
    const fs::path targetPath = ui::localPath(job.target);
    const bool replacing = entryExists(targetPath);

    if (!entryExists(ui::localPath(job.source)))
        return job.sourceProblem(QCoreApplication::translate("backup::WholeFileCopy", "it does not exist"));
    if (replacing && isWriteProtected(targetPath))
        return cannotWrite(job.target,
                           QCoreApplication::translate("backup::WholeFileCopy", "it is read-only"));

    // The temporary file sits beside the target so that the final rename stays on one file system. Its
    // name marks it as ours and names this process, so a copy that a kill leaves behind is removed before
    // the next copy into this folder and at a later start; what an earlier copy left here goes first, so
    // such leftovers never fill the disk.
    const QString folder = QFileInfo(job.target).absolutePath();
    store::removeStaleCopies(ui::localPath(folder));
    QTemporaryFile copy(folder + u'/' + QString::fromStdString(store::temporaryCopyPattern()));
    if (!copy.open())
        return cannotWrite(job.target, copy.errorString());
    // While it is being written, no other organizer takes it for a leftover.
    store::markInUse(copy.handle());
    const fs::path copyPath = ui::localPath(copy.fileName());
    struct SideFilesGo {
        fs::path copy;
        ~SideFilesGo() { removeSideFiles(copy); }
    } sideFilesGo{copyPath};

    if (const QString problem = job.write(copy); !problem.isEmpty())
        return problem;
    copy.close();

    std::error_code error;
    // A replaced file keeps its permissions; a new one gets the source's, and its owner may always write it.
    const fs::perms perms = replacing ? fs::status(targetPath, error).permissions()
                                      : fs::status(ui::localPath(job.source), error).permissions() |
                                            fs::perms::owner_read | fs::perms::owner_write;
    if (!error)
        fs::permissions(copyPath, perms, error);
    if (error)
        qCWarning(kestrovaLog) << "The copy keeps its own permissions:" << error.message().c_str();

    if (job.check) {
        const QString refusal = job.check(copy.fileName());
        if (!refusal.isEmpty())
            return refusal;
    }

    if (job.dropSideFiles)
        removeSideFiles(targetPath);
    fs::rename(copyPath, targetPath, error);
    if (error)
        return cannotWrite(job.target, QString::fromStdString(error.message()));
    copy.setAutoRemove(false);
    syncFolder(targetPath.parent_path());
    return {};
}

} // namespace

QString replaceWithCopy(const QString& source, const QString& target, const CopyCheck& check) {
    return replace({.source = source,
                    .target = target,
                    .sourceProblem = [&source](const QString& reason) { return cannotCopy(source, reason); },
                    .write = [&](QTemporaryFile& copy) { return copyBytes(source, target, copy); },
                    .check = check});
}

QString replaceWithOrganizerCopy(const QString& source, const QString& target, const SourceRefusal& refuse) {
    const auto write = [&](QTemporaryFile& copy) {
        const auto failure = store::copyDatabase(ui::localPath(source), ui::localPath(copy.fileName()));
        if (!failure)
            return QString();
        const QString reason = QString::fromStdString(failure->reason);
        return failure->side == store::CopyFailure::Side::Source ? refuse(reason)
                                                                 : cannotWrite(target, reason);
    };
    const auto isOrganizerFile = [&refuse](const QString& copyPath) {
        const std::string problem = store::checkOrganizerFile(ui::localPath(copyPath));
        return problem.empty() ? QString() : refuse(QString::fromStdString(problem));
    };
    return replace({.source = source,
                    .target = target,
                    .sourceProblem = refuse,
                    .write = write,
                    .check = isOrganizerFile,
                    .dropSideFiles = true});
}

} // namespace backup
