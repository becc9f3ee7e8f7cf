/*
 * Runs one window with two modes, chosen by a pair of radio buttons that relabel a shared command
 * button. A drive choice opens a folder in the folder list, and each change of that folder passes
 * on to the file list, so both modes work on the folder on screen. A backup builds its target from
 * that folder and the typed name, while a restore takes its source from the file list's selection.
 * Both hand the copying to helpers that return a problem sentence, or an empty text on success,
 * which decides the closing message.
 */
#include "backup/Kestrova.h"

#include "backup/DirectoryList.h"
#include "backup/DriveList.h"
#include "backup/FileList.h"
#include "backup/WholeFileCopy.h"
#include "store/Database.h"
#include "store/LastBackupFolder.h"
#include "ui/LocalPath.h"
#include "ui/Toolkit.h"
#include "ui/Twips.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <limits>

namespace backup {
namespace {

// Returns the same pointer with its own type, so a control can be created, named, placed and
// stored in one expression. The rectangle holds left, top, width and height in twips, relative to
// the control's parent.
template <typename Control> Control* placed(Control* control, const char* name, QRect twips) {
    control->setObjectName(QString::fromLatin1(name));
    ui::placeTwips(control, twips.x(), twips.y(), twips.width(), twips.height());
    return control;
}

} // namespace

Kestrova::Kestrova(QString folder, std::filesystem::path databaseFile, QWidget* parent)
    : QWidget(parent, Qt::Window), folder_(std::move(folder)), databaseFile_(ui::qtPath(databaseFile)) {
    setObjectName(QStringLiteral("Kestrova"));
    setWindowTitle(tr("Kestrova 95 Backup/Restore Utility"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(ui::twipsToPixels(5145, this), ui::twipsToPixels(3600, this));

    buildControls();

    // Switching modes toggles both buttons, one off and one on; acting only on the one turned on
    // runs a single mode change.
    connect(option1_, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            showBackupMode();
    });
    connect(option2_, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            showRestoreMode();
    });
    connect(command1_, &QPushButton::clicked, this, &Kestrova::runCommand);
    connect(command2_, &QPushButton::clicked, this, &Kestrova::restart);
    connect(drive1_, &DriveList::driveChanged, this, &Kestrova::driveChanged);
    connect(dir1_, &DirectoryList::pathChanged, file1_, &FileList::setDirectory);

    // Checked only after the connections exist, so that the toggle itself runs showBackupMode.
    option1_->setChecked(true);
    drive1_->showVolumeOf(folder_);
    dir1_->setPath(folder_);
    // The folder list emits pathChanged only when its folder really changes, so the file list is
    // set directly here to match it in every case.
    file1_->setDirectory(dir1_->path());

    ui::centreOnScreen(this);
}

void Kestrova::buildControls() {
    frame1_ = placed(new QGroupBox(this), "Frame1", {120, 60, 2535, 795});
    option1_ =
        placed(new QRadioButton(tr("Backup My Kestrova Entries"), frame1_), "Option1", {120, 240, 2355, 195});
    option2_ =
        placed(new QRadioButton(tr("Restore Kestrova Entries"), frame1_), "Option2", {120, 480, 2115, 195});
    command1_ = placed(new QPushButton(tr("&Backup"), this), "Command1", {3300, 120, 1335, 375});
    command2_ = placed(new QPushButton(tr("&Exit"), this), "Command2", {3300, 540, 1335, 375});
    label1_ = placed(new QLabel(tr("Backup File Name:"), this), "Label1", {180, 1080, 1455, 255});
    text1_ = placed(new QLineEdit(this), "Text1", {1620, 1080, 3435, 285});
    text1_->setAccessibleName(tr("Backup File Name"));
    // QLineEdit stops at 32767 characters by default; this lifts that limit.
    text1_->setMaxLength(std::numeric_limits<int>::max());
    dir1_ = placed(new DirectoryList(this), "Dir1", {120, 1440, 2535, 1605});
    // The columns fit the fixed window: 2700 + 2355 = 5055 of its 5145 twips.
    file1_ = placed(new FileList(this), "File1", {2700, 1440, 2355, 2010});
    dir1_->setAccessibleName(tr("Folder"));
    file1_->setAccessibleName(tr("Backup Files"));
    drive1_ = placed(new DriveList(this), "Drive1", {120, 3120, 2535, 315});
    drive1_->setAccessibleName(tr("Drive"));
}

void Kestrova::showBackupMode() {
    label1_->show();
    text1_->show();
    command1_->setText(tr("&Backup"));
}

// The name field goes because a restore reads its source from the file list, not from typed text.
void Kestrova::showRestoreMode() {
    label1_->hide();
    text1_->hide();
    command1_->setText(tr("&Restore"));
}

// On success the folder list's pathChanged refills the file list; on a refusal both lists keep the
// folder they had.
void Kestrova::driveChanged(const QString& rootPath) {
    if (!dir1_->setPath(rootPath))
        ui::msgBox(tr("Drive Error"), ui::OkOnly, tr("Error Message"));
}

void Kestrova::runCommand() {
    if (option1_->isChecked())
        backUp();
    if (option2_->isChecked())
        restore();
}

void Kestrova::backUp() {
    // With the folder /data/backups and the text june, the target is /data/backups/june.mdb.
    const QString target = dir1_->path() + u'/' + text1_->text() + QStringLiteral(".mdb");
    const QString source = databaseFile_;

    // exists() follows links and is false for a dangling one, so isSymLink() is asked too: the
    // copy would replace the link itself.
    if (QFileInfo(target).exists() || QFileInfo(target).isSymLink()) {
        if (ui::msgBox(tr("File Already Exists, Overwrite?"), ui::OkCancel, tr("Error Message")) !=
            ui::ResultOk)
            return;
    }
    // Remembered before the copy starts, so that a start after a backup cut off cleans up there too.
    store::rememberLastBackupFolder(ui::localPath(QFileInfo(target).absolutePath()));
    const QString problem = replaceWithCopy(source, target);
    // Refreshed before the message box opens, so a new backup is already listed behind it.
    file1_->refresh();
    if (!problem.isEmpty())
        ui::msgBox(problem, ui::OkOnly, ui::kErrorTitle);
    else
        ui::msgBox(tr("Your Kestrova 95 entries were backed up to \"%1\".").arg(target), ui::OkOnly,
                   tr("Confirmation"));
}

void Kestrova::restore() {
    if (ui::msgBox(tr("Are you sure you wish to overwrite your Kestrova 95 entries with the entries in "
                      "this backup file?"),
                   ui::OkCancel, tr("Confirmation")) != ui::ResultOk)
        return;

    const QString name = file1_->selectedFileName();
    if (name.isEmpty()) {
        ui::msgBox(tr("No backup file is selected. Select the backup file to restore in the file list. "
                      "Your Kestrova 95 entries were not changed."),
                   ui::OkOnly, ui::kErrorTitle);
        return;
    }
    const QString source = file1_->directory() + u'/' + name;
    // Whatever is wrong with the chosen file is said in the restore's own words.
    const auto refuse = [&source](const QString& problem) {
        // Both texts go in through one arg call, so a file name containing %2 is kept as it is
        // instead of being filled with the problem.
        return tr("The file \"%1\" cannot be restored: %2. Your Kestrova 95 entries were not changed.")
            .arg(source, problem);
    };
    const QString problem = replaceWithOrganizerCopy(source, databaseFile_, refuse);
    if (!problem.isEmpty())
        ui::msgBox(problem, ui::OkOnly, ui::kErrorTitle);
    else
        ui::msgBox(tr("Your Kestrova 95 entries were restored from \"%1\". Exit starts Kestrova 95 "
                      "with them.")
                       .arg(source),
                   ui::OkOnly, tr("Confirmation"));
}

// The start-up code takes the organizer's folder from the current directory, so folder_ goes along
// with the new start.
void Kestrova::restart() {
    // The program's own executable, never a program file that happens to lie in the current directory.
    ui::toolkit().startProgram(QCoreApplication::applicationFilePath(), {}, folder_);
    ui::toolkit().endProgram();
}

} // namespace backup
