#pragma once

#include "backup/DirectoryList.h"
#include "backup/DriveList.h"
#include "backup/FileList.h"
#include "backup/Kestrova.h"

#include <QByteArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <memory>
#include <ostream>

// Readable failure output for Qt texts.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << bytes.size() << " bytes";
}
inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '[' << texts.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace backup_test {

QByteArray bytesOf(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, const QByteArray& bytes);
// Every entry of a directory by name, hidden ones included, sorted.
QStringList entriesOf(const std::filesystem::path& directory);
QString qpath(const std::filesystem::path& path);
// What the window says once a backup to the file, or a restore from it, succeeded.
QString backedUpTo(const std::filesystem::path& file);
QString restoredFrom(const std::filesystem::path& file);

// The Backup/Restore window, shown offscreen, with its controls found by object name.
class BackupWindow {
public:
    BackupWindow();

    backup::Kestrova& window() { return *window_; }
    template <typename Control> Control* control(const char* name) const {
        return window_->findChild<Control*>(QString::fromLatin1(name));
    }
    QRadioButton* option1() const { return control<QRadioButton>("Option1"); }
    QRadioButton* option2() const { return control<QRadioButton>("Option2"); }
    QPushButton* command1() const { return control<QPushButton>("Command1"); }
    QPushButton* command2() const { return control<QPushButton>("Command2"); }
    QLabel* label1() const { return control<QLabel>("Label1"); }
    QLineEdit* text1() const { return control<QLineEdit>("Text1"); }
    backup::DirectoryList* dir1() const { return control<backup::DirectoryList>("Dir1"); }
    backup::FileList* file1() const { return control<backup::FileList>("File1"); }
    backup::DriveList* drive1() const { return control<backup::DriveList>("Drive1"); }

    // The names File1 shows, in order.
    QStringList shownFiles() const;

    // Backup mode: opens the folder in Dir1, types the name into Text1 and clicks Command1.
    void backUp(const std::filesystem::path& folder, const QString& name);
    // Restore mode: opens the folder in Dir1, clicks the file in File1 (none when empty) and Command1.
    void restore(const std::filesystem::path& folder, const QString& file);

private:
    std::unique_ptr<backup::Kestrova> window_;
};

} // namespace backup_test
