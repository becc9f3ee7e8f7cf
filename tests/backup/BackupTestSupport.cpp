/*
 * Reads, writes and lists files for the backup tests and operates the window as a user would.
 * Failed preparations throw, so a test stops there and does not go on to judge a state that was
 * not reached. Standard paths pass through qpath before they reach Qt.
 */
#include "BackupTestSupport.h"

#include "store/Database.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <stdexcept>

namespace backup_test {

// Throws for an unreadable file, as an empty result could make two missing files look equal.
QByteArray bytesOf(const std::filesystem::path& file) {
    QFile input(qpath(file));
    if (!input.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + file.string());
    return input.readAll();
}

void writeBytes(const std::filesystem::path& file, const QByteArray& bytes) {
    QFile output(qpath(file));
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate) || output.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + file.string());
}

// QDir::System adds special files and broken links, so leftovers of those kinds show up as well.
QStringList entriesOf(const std::filesystem::path& directory) {
    return QDir(qpath(directory))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QString qpath(const std::filesystem::path& path) {
    return QFile::decodeName(path.c_str());
}

QString backedUpTo(const std::filesystem::path& file) {
    return QStringLiteral("Your Kestrova 95 entries were backed up to \"%1\".").arg(qpath(file));
}

QString restoredFrom(const std::filesystem::path& file) {
    return QStringLiteral(
               "Your Kestrova 95 entries were restored from \"%1\". Exit starts Kestrova 95 with them.")
        .arg(qpath(file));
}

// Takes the current directory at this moment, both as the folder to open and as the place to look
// for the database.
BackupWindow::BackupWindow()
    : window_(std::make_unique<backup::Kestrova>(
          QDir::currentPath(), store::resolveDatabasePath(std::filesystem::current_path()))) {
    window_->show();
}

QStringList BackupWindow::shownFiles() const {
    QStringList names;
    for (int row = 0; row < file1()->count(); ++row)
        names << file1()->item(row)->text();
    return names;
}

// Does not click Option1, so the window must still be in backup mode, as it is when it opens. An
// empty name types nothing and leaves Text1 cleared.
void BackupWindow::backUp(const std::filesystem::path& folder, const QString& name) {
    if (!dir1()->setPath(qpath(folder)))
        throw std::runtime_error("cannot open " + folder.string());
    text1()->clear();
    QTest::keyClicks(text1(), name);
    QTest::mouseClick(command1(), Qt::LeftButton);
}

void BackupWindow::restore(const std::filesystem::path& folder, const QString& file) {
    QTest::mouseClick(option2(), Qt::LeftButton);
    if (!dir1()->setPath(qpath(folder)))
        throw std::runtime_error("cannot open " + folder.string());
    if (!file.isEmpty()) {
        const auto found = file1()->findItems(file, Qt::MatchExactly);
        if (found.isEmpty())
            throw std::runtime_error("File1 does not show " + file.toStdString());
        // Item views receive mouse events on their viewport, and visualItemRect uses its
        // coordinates.
        QTest::mouseClick(file1()->viewport(), Qt::LeftButton, {},
                          file1()->visualItemRect(found.first()).center());
    }
    QTest::mouseClick(command1(), Qt::LeftButton);
}

} // namespace backup_test
