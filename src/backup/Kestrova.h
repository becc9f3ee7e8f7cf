#pragma once

#include <QWidget>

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
    explicit Kestrova(QWidget* parent = nullptr);

private:
    void buildControls();
    void showBackupMode();
    void showRestoreMode();
    void driveChanged(const QString& rootPath);
    void runCommand();
    void backUp();
    void restore();
    void restart();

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
