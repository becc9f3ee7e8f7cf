#pragma once

#include <QWidget>
#include <filesystem>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace backup {

class DirectoryList;
class DriveList;
class FileList;

// The Backup/Restore window: copies the organizer database out to a named backup file, or a chosen
// backup file back over the database, and restarts the program on Exit.
class Kestrova : public QWidget {
    Q_OBJECT
public:
    // Works on the organizer database file of the folder the organizer was started in, and restarts the
    // organizer there.
    Kestrova(QString folder, std::filesystem::path databaseFile, QWidget* parent = nullptr);

private:
    void buildControls();
    void showBackupMode();
    void showRestoreMode();
    void driveChanged(const QString& rootPath);
    void runCommand();
    void backUp();
    void restore();
    void restart();

    QString folder_;
    QString databaseFile_;
    QGroupBox* frame1_;
    QRadioButton* option1_;
    QRadioButton* option2_;
    QPushButton* command1_;
    QPushButton* command2_;
    QLabel* label1_;
    QLineEdit* text1_;
    DirectoryList* dir1_;
    FileList* file1_;
    DriveList* drive1_;
};

} // namespace backup
