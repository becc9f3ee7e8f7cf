/*
 * Checks the look and behaviour of the Backup/Restore window apart from the copying itself: its
 * size and layout, its two modes, the linked drive, folder and file lists, and the two ways to
 * leave it. A change of drive passes to the folder list and from there to the file list, so the
 * tests act on one control and read the others. The lists are filled from the current directory
 * when the window is built, which is why files are created before it. Messages, program starts and
 * program ends go to the recorder, so nothing is really launched or ended.
 */
#include "BackupTestSupport.h"
#include "support/Placement.h"
#include "support/RecordingToolkit.h"
#include "support/TempOrganizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QScreen>
#include <QStorageInfo>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using backup_test::BackupWindow;
using backup_test::qpath;
using backup_test::writeBytes;
using testing_support::RecordingToolkit;
using testing_support::TempOrganizer;

namespace {

// The organizer comes first, so its folder and database exist before the test body builds a
// window. The recorder is destroyed before it, in the reverse order.
class KestrovaWindowTest : public ::testing::Test {
protected:
    TempOrganizer organizer;
    RecordingToolkit::Guard recorder;
};

// A twip is 1/1440 inch, so the result follows the window's resolution. At 96 dots per inch 15
// twips make one pixel, and the width of 5145 twips becomes 5145 * 96 / 1440 = 343 pixels.
int pixelsX(const QWidget& window, int twips) {
    return qRound(twips * window.logicalDpiX() / 1440.0);
}
int pixelsY(const QWidget& window, int twips) {
    return pixelsX(window, twips);
}

TEST_F(KestrovaWindowTest, HasItsCaptionAFixedSizeAndNoMinimizeOrMaximizeButton) {
    BackupWindow shown;
    const backup::Kestrova& window = shown.window();

    EXPECT_EQ(window.objectName(), QStringLiteral("Kestrova"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Kestrova 95 Backup/Restore Utility"));
    const QSize size(pixelsX(window, 5145), pixelsY(window, 3600));
    // Equal minimum, maximum and present sizes are what keeps the user from resizing the window.
    EXPECT_EQ(window.size(), size);
    EXPECT_EQ(window.minimumSize(), size);
    EXPECT_EQ(window.maximumSize(), size);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

// A control's object name with its rectangle in twips: left, top, width and height, measured from
// the control's parent.
struct Placement {
    const char* name;
    QRect twips;
};

void PrintTo(const Placement& placement, std::ostream* out) {
    *out << placement.name;
}

class KestrovaLayoutTest : public KestrovaWindowTest, public ::testing::WithParamInterface<Placement> {};

// Looks the control up as a plain QWidget, so one test serves buttons, labels and lists alike. At
// 96 dots per inch Command1, for example, has to start at x = 3300 / 15 = 220 and be 1335 / 15 =
// 89 pixels wide.
TEST_P(KestrovaLayoutTest, PlacesTheControlAsLaidOut) {
    BackupWindow shown;
    const QWidget* control = shown.control<QWidget>(GetParam().name);
    // Stops here when no control has that name, before its position is asked for.
    ASSERT_NE(control, nullptr);
    const QRect twips = GetParam().twips;
    const QWidget& window = shown.window();
    EXPECT_TRUE(testing_support::standsAt(
        control, QRect(pixelsX(window, twips.x()), pixelsY(window, twips.y()), pixelsX(window, twips.width()),
                       pixelsY(window, twips.height()))));
}

// Option1 and Option2 are placed inside Frame1.
INSTANTIATE_TEST_SUITE_P(
    Controls, KestrovaLayoutTest,
    ::testing::Values(
        Placement{"Frame1", {120, 60, 2535, 795}}, Placement{"Option1", {120, 240, 2355, 195}},
        Placement{"Option2", {120, 480, 2115, 195}}, Placement{"Command1", {3300, 120, 1335, 375}},
        Placement{"Command2", {3300, 540, 1335, 375}}, Placement{"Label1", {180, 1080, 1455, 255}},
        Placement{"Text1", {1620, 1080, 3435, 285}}, Placement{"Dir1", {120, 1440, 2535, 1605}},
        Placement{"File1", {2700, 1440, 2355, 2010}}, Placement{"Drive1", {120, 3120, 2535, 315}}),
    [](const ::testing::TestParamInfo<Placement>& info) { return std::string(info.param.name); });

TEST_F(KestrovaWindowTest, OpensInBackupModeWithItsCaptionsAndAnEmptyUnlimitedName) {
    BackupWindow shown;

    EXPECT_EQ(shown.control<QGroupBox>("Frame1")->title(), QString());
    // Sharing a parent also matters for behaviour: Qt makes radio buttons with the same parent
    // exclude each other.
    EXPECT_EQ(shown.option1()->parentWidget()->objectName(), QStringLiteral("Frame1"));
    EXPECT_EQ(shown.option2()->parentWidget()->objectName(), QStringLiteral("Frame1"));
    EXPECT_EQ(shown.option1()->text(), QStringLiteral("Backup My Kestrova Entries"));
    EXPECT_EQ(shown.option2()->text(), QStringLiteral("Restore Kestrova Entries"));
    EXPECT_TRUE(shown.option1()->isChecked());
    EXPECT_FALSE(shown.option2()->isChecked());
    EXPECT_EQ(shown.command1()->text(), QStringLiteral("&Backup"));
    EXPECT_EQ(shown.command2()->text(), QStringLiteral("&Exit"));
    EXPECT_EQ(shown.label1()->text(), QStringLiteral("Backup File Name:"));
    // isVisible is true only while the window is shown too, which the BackupWindow constructor
    // takes care of.
    EXPECT_TRUE(shown.label1()->isVisible());
    EXPECT_TRUE(shown.text1()->isVisible());
    EXPECT_EQ(shown.text1()->text(), QString());

    // A QLineEdit cuts its text at 32767 characters unless told otherwise. 40000 characters go
    // beyond that, so they come back whole only if the window has raised the limit.
    const QString longName(40000, u'n');
    shown.text1()->setText(longName);
    EXPECT_EQ(shown.text1()->text(), longName);
}

TEST_F(KestrovaWindowTest, CentresItselfOnTheScreen) {
    BackupWindow shown;
    const QWidget& window = shown.window();
    // Uses the full screen area, not the part left free by panels, so the expected position does
    // not depend on the desktop's bars. The screen's own origin is added because a second screen
    // need not start at 0.
    const QRect screen = window.screen()->geometry();

    EXPECT_EQ(window.x(), screen.x() + (screen.width() - window.width()) / 2);
    EXPECT_EQ(window.y(), screen.y() + (screen.height() - window.height()) / 2);
}

// Goes to restore mode and back, so the test also shows that returning brings back the label, the
// name field and the caption. Switching alone must not raise a message.
TEST_F(KestrovaWindowTest, ModeButtonsShowOrHideTheNameAndRenameTheCommand) {
    BackupWindow shown;

    QTest::mouseClick(shown.option2(), Qt::LeftButton);
    EXPECT_TRUE(shown.option2()->isChecked());
    EXPECT_FALSE(shown.option1()->isChecked());
    EXPECT_FALSE(shown.label1()->isVisible());
    EXPECT_FALSE(shown.text1()->isVisible());
    EXPECT_EQ(shown.command1()->text(), QStringLiteral("&Restore"));

    QTest::mouseClick(shown.option1(), Qt::LeftButton);
    EXPECT_TRUE(shown.option1()->isChecked());
    EXPECT_TRUE(shown.label1()->isVisible());
    EXPECT_TRUE(shown.text1()->isVisible());
    EXPECT_EQ(shown.command1()->text(), QStringLiteral("&Backup"));
    EXPECT_TRUE(recorder->messages.empty());
}

TEST_F(KestrovaWindowTest, OpensOnTheCurrentDriveAndDirectoryShowingEveryFile) {
    writeBytes(organizer.dir() / "notes.txt", "x");
    writeBytes(organizer.dir() / "no extension", "x");
    // The name starts with a dot, which hides the file on Unix, and it must be listed all the
    // same.
    writeBytes(organizer.dir() / ".hidden", "x");
    fs::create_directory(organizer.dir() / "folder");

    BackupWindow shown;

    const QString current = QDir::currentPath();
    const QString currentDrive = QStorageInfo(current).rootPath();
    // findData gives -1 for a missing entry, so 0 or more means that the drive is offered. The
    // root is checked separately, because the temporary folder may lie on another mounted volume.
    EXPECT_GE(shown.drive1()->findData(currentDrive), 0);
    EXPECT_GE(shown.drive1()->findData(QStringLiteral("/")), 0);
    EXPECT_EQ(shown.drive1()->currentRoot(), currentDrive);
    EXPECT_EQ(shown.drive1()->currentText(), currentDrive);
    EXPECT_EQ(shown.dir1()->path(), current);
    EXPECT_NE(shown.dir1()->itemForPath(current + QStringLiteral("/folder")), nullptr);
    EXPECT_EQ(shown.file1()->directory(), current);
    // The folder created above is absent here, since File1 shows files alone. The names come
    // sorted: the dot comes before letters, and in "no extension" the blank comes before the "t"
    // of "notes.txt".
    EXPECT_EQ(shown.shownFiles(), (QStringList{".hidden", "Kestrova.mdb", "no extension", "notes.txt"}));
    EXPECT_EQ(shown.file1()->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_TRUE(recorder->messages.empty());
}

// Temporary copies that a stopped copy left behind are no backups to choose.
TEST_F(KestrovaWindowTest, TheListsNeverShowTheOrganizersTemporaryCopies) {
    // This copy and its journal have six letters or digits after the prefix and must be left out,
    // as must the folder further down, which follows the same pattern.
    writeBytes(organizer.dir() / ".kestrova-copy-a1B2c3", "x");
    writeBytes(organizer.dir() / ".kestrova-copy-a1B2c3-journal", "x");
    // Shares the prefix but not the rest of the pattern, so it must stay visible: hiding by prefix
    // alone would conceal a user's own file.
    writeBytes(organizer.dir() / ".kestrova-copy-notours.mdb", "x");
    fs::create_directory(organizer.dir() / ".kestrova-copy-Snap01");
    fs::create_directory(organizer.dir() / "folder");

    BackupWindow shown;

    const QString current = QDir::currentPath();
    EXPECT_EQ(shown.shownFiles(), (QStringList{".kestrova-copy-notours.mdb", "Kestrova.mdb"}));
    // An ordinary folder has to be found, otherwise an empty folder list would pass the next check
    // as well.
    EXPECT_NE(shown.dir1()->itemForPath(current + QStringLiteral("/folder")), nullptr);
    EXPECT_EQ(shown.dir1()->itemForPath(current + QStringLiteral("/.kestrova-copy-Snap01")), nullptr);
}

// Walks from the top folder to outer, on to inner and back to the top in one window, so each step
// starts from the state the step before left behind. After a move both lists must agree on the
// open folder.
TEST_F(KestrovaWindowTest, OpeningAFolderInTheDirectoryListShowsItsFiles) {
    fs::create_directories(organizer.dir() / "outer" / "inner");
    writeBytes(organizer.dir() / "outer" / "a.dat", "a");
    writeBytes(organizer.dir() / "outer" / "inner" / "b.mdb", "b");
    BackupWindow shown;
    const QString top = qpath(organizer.dir());
    const QString outer = top + QStringLiteral("/outer");
    const QString inner = outer + QStringLiteral("/inner");

    // Enter on a folder opens it.
    shown.dir1()->setFocus();
    // The key acts on the current item, so the folder is made current before Enter is sent.
    shown.dir1()->setCurrentItem(shown.dir1()->itemForPath(outer));
    QTest::keyClick(shown.dir1(), Qt::Key_Return);
    EXPECT_EQ(shown.dir1()->path(), outer);
    EXPECT_EQ(shown.file1()->directory(), outer);
    EXPECT_EQ(shown.shownFiles(), QStringList{"a.dat"});

    // A double click does too.
    QListWidgetItem* innerItem = shown.dir1()->itemForPath(inner);
    // The item is looked up after outer has been opened, because inner is a folder inside it. The
    // ASSERT keeps a missing item from reaching visualItemRect.
    ASSERT_NE(innerItem, nullptr);
    // The point is worked out once, before the clicks, since opening the folder changes the
    // contents of the list and the item may be gone by then.
    const QPoint onInner = shown.dir1()->visualItemRect(innerItem).center();
    // A real double click: press and release, then the double click and its release.
    QTest::mouseClick(shown.dir1()->viewport(), Qt::LeftButton, {}, onInner);
    QTest::mouseDClick(shown.dir1()->viewport(), Qt::LeftButton, {}, onInner);
    QTest::mouseRelease(shown.dir1()->viewport(), Qt::LeftButton, {}, onInner);
    EXPECT_EQ(shown.dir1()->path(), inner);
    EXPECT_EQ(shown.shownFiles(), QStringList{"b.mdb"});

    // The folders above the open one lead back up.
    shown.dir1()->setCurrentItem(shown.dir1()->itemForPath(top));
    QTest::keyClick(shown.dir1(), Qt::Key_Return);
    EXPECT_EQ(shown.dir1()->path(), top);
    EXPECT_EQ(shown.file1()->directory(), top);
    EXPECT_TRUE(shown.shownFiles().contains(QStringLiteral("Kestrova.mdb")));
    ASSERT_NE(shown.dir1()->itemForPath(QStringLiteral("/")), nullptr);
}

TEST_F(KestrovaWindowTest, SettingTheDirectoryListPathByCodeMovesTheFileList) {
    fs::create_directory(organizer.dir() / "elsewhere");
    writeBytes(organizer.dir() / "elsewhere" / "only.bin", "o");
    BackupWindow shown;
    const QString elsewhere = qpath(organizer.dir() / "elsewhere");

    // Moves the folder list without a key or a click, the way backUp and restore do, so those
    // helpers rely on the file list following here.
    EXPECT_TRUE(shown.dir1()->setPath(elsewhere));
    EXPECT_EQ(shown.file1()->directory(), elsewhere);
    EXPECT_EQ(shown.shownFiles(), QStringList{"only.bin"});

    // A path that is no directory is refused and changes nothing.
    EXPECT_FALSE(shown.dir1()->setPath(qpath(organizer.dir() / "elsewhere" / "only.bin")));
    EXPECT_EQ(shown.dir1()->path(), elsewhere);
    EXPECT_EQ(shown.file1()->directory(), elsewhere);
}

TEST_F(KestrovaWindowTest, ChoosingADriveOpensItsRootInBothLists) {
    fs::create_directory(organizer.dir() / "volume");
    writeBytes(organizer.dir() / "volume" / "on-volume.txt", "v");
    BackupWindow shown;
    const QString volume = qpath(organizer.dir() / "volume");
    // A folder stands in for a second volume, so the test needs no extra mounted drive. The path
    // is given both as the shown text and as the item's data, which the drive list is searched by
    // elsewhere.
    shown.drive1()->addItem(volume, volume);

    // The new entry was appended last. Adding it to a filled list leaves the current choice alone,
    // so this is a real change of index, which is what makes the combo box send its signal.
    shown.drive1()->setCurrentIndex(shown.drive1()->count() - 1);

    EXPECT_EQ(shown.dir1()->path(), volume);
    EXPECT_EQ(shown.file1()->directory(), volume);
    EXPECT_EQ(shown.shownFiles(), QStringList{"on-volume.txt"});
    EXPECT_TRUE(recorder->messages.empty());
}

// Offers a drive whose folder does not exist. The folder and file lists must keep their contents,
// so their state is recorded before the choice is made.
TEST_F(KestrovaWindowTest, ADriveThatCannotBeOpenedIsReportedAndTheListsStay) {
    BackupWindow shown;
    const QString before = shown.dir1()->path();
    const QStringList filesBefore = shown.shownFiles();
    const QString missing = qpath(organizer.dir() / "no such volume");
    shown.drive1()->addItem(missing, missing);

    shown.drive1()->setCurrentIndex(shown.drive1()->count() - 1);

    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].prompt, QStringLiteral("Drive Error"));
    EXPECT_EQ(recorder->messages[0].style, ui::OkOnly);
    EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Error Message"));
    EXPECT_EQ(shown.dir1()->path(), before);
    EXPECT_EQ(shown.file1()->directory(), before);
    EXPECT_EQ(shown.shownFiles(), filesBefore);
    // The drive box itself is not turned back: it stays on the failed choice while the other two
    // lists still show the earlier folder.
    EXPECT_EQ(shown.drive1()->currentRoot(), missing);
}

// The parameter tells whether the recorded start of the program succeeds. The expectations are the
// same for both values: a failed start still ends this program, and without a message.
class KestrovaExitTest : public KestrovaWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(KestrovaExitTest, StartsTheRunningProgramAgainAndEndsThisOne) {
    // Set before the click, because the start is attempted while the click is handled.
    recorder->startSucceeds = GetParam();
    // A program file lying in the current directory is never the one started.
    writeBytes(organizer.dir() / "kestrova 95.exe", "#!/bin/sh\n");
    BackupWindow shown;

    QTest::mouseClick(shown.command2(), Qt::LeftButton);

    ASSERT_EQ(recorder->starts.size(), 1u);
    // The full path of the running program is expected, so a file of a similar name in the current
    // directory cannot be picked up. That directory is still handed on as the working directory,
    // where the started program can find the same files.
    EXPECT_EQ(recorder->starts[0].program, QCoreApplication::applicationFilePath());
    EXPECT_TRUE(recorder->starts[0].arguments.isEmpty());
    EXPECT_EQ(recorder->starts[0].workingDirectory, QDir::currentPath());
    EXPECT_EQ(recorder->ends, 1);
    EXPECT_TRUE(recorder->messages.empty());
}

INSTANTIATE_TEST_SUITE_P(StartResult, KestrovaExitTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("StartSucceeds") : std::string("StartFails");
                         });

// Counterpart of the Exit button: closing hides the window, with no program start and no program
// end recorded.
TEST_F(KestrovaWindowTest, ClosingByTheFrameNeitherRestartsNorEnds) {
    BackupWindow shown;

    EXPECT_TRUE(shown.window().close());

    EXPECT_FALSE(shown.window().isVisible());
    EXPECT_TRUE(recorder->starts.empty());
    EXPECT_EQ(recorder->ends, 0);
}

} // namespace
