// The windows the main window opens: About, the splash, Backup/Restore and its restart, and Print
// from the Search tab.
#include "backup/DirectoryList.h"
#include "backup/FileList.h"
#include "mainwindow/KestrovaAbout.h"
#include "mainwindow/KestrovaLoad.h"
#include "mainwindow/StartUp.h"
#include "store/LastBackupFolder.h"
#include "support/LeftCopies.h"
#include "support/MainWindowSupport.h"
#include "support/OwnCacheFolder.h"
#include "support/RecordingToolkit.h"
#include "support/TempOrganizer.h"
#include "ui/BoundFields.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace testing_support;
using store::Table;
using ui::Module;

namespace {

// Searches every top-level widget of the application, since a window may be opened without being a
// child of the main one. Hidden windows are passed over, so one that was closed but not yet
// deleted is not taken for an open one. Null when no visible window has the name and the type T.
template <typename T = QWidget> T* topLevel(const QString& name) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name && widget->isVisible())
            if (auto* typed = qobject_cast<T*>(widget))
                return typed;
    return nullptr;
}

// Adds each match as 0 or 1, so a second window of the same name shows up here where topLevel()
// would stop at the first.
int visibleTopLevels(const QString& name) {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += widget->objectName() == name && widget->isVisible();
    return count;
}

void flushDeletes() {
    // Objects given to deleteLater() go only when their DeferredDelete event is delivered, and
    // processEvents() alone does not do that for events posted outside a running event loop. The
    // null receiver covers all objects; the second call then handles what the deletions set off.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

TEST(AboutWindow, OpensOnceCentredAndOkBringsTheMainWindowBack) {
    RecordingToolkit::Guard toolkit;
    TempOrganizer organizer;
    const auto started = mainwindow::startOrganizer(organizer.dir());
    mainwindow::KestrovaMain& window = *started;
    window.show();
    window.actions().about->trigger();
    // The second trigger must find the window already open: the count below stays at 1.
    window.actions().about->trigger();
    EXPECT_EQ(visibleTopLevels("KestrovaAbout"), 1);
    auto* about = topLevel("KestrovaAbout");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->windowTitle(), "Kestrova 95 - About");
    EXPECT_FALSE(about->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(about->windowFlags() & Qt::WindowMaximizeButtonHint);
    // Centres are rounded to whole pixels, hence the tolerance of 2.
    const QRect screen = about->screen()->geometry();
    EXPECT_NEAR(about->frameGeometry().center().x(), screen.center().x(), 2);
    EXPECT_NEAR(about->frameGeometry().center().y(), screen.center().y(), 2);
    auto* ok = about->findChild<QPushButton*>("Command1");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "OK");
    // Hidden first, so that the window being visible at the end can only come from the click on
    // OK.
    window.hide();
    // The pointer turns null when the window is destroyed, which tells a real deletion from mere
    // hiding.
    QPointer<QWidget> guard(about);
    ok->click();
    flushDeletes();
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(window.isVisible());
}

TEST(SplashWindow, ShowsItsTextsInTheirFonts) {
    mainwindow::KestrovaLoad splash;
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    struct Text {
        QString text;
        double points;
        bool bold, italic;
    };
    const Text texts[] = {{"Kestrova 95", 51.75, true, false},
                          {"Version 4.0", 21.75, false, false},
                          {"Loading...", 14.25, true, false},
                          {"The Integrated Personal Organizer!", 18, true, true}};
    for (const Text& expected : texts) {
        QLabel* found = nullptr;
        for (QLabel* label : splash.findChildren<QLabel*>())
            if (label->text() == expected.text)
                found = label;
        ASSERT_NE(found, nullptr) << expected.text.toStdString();
        EXPECT_DOUBLE_EQ(found->font().pointSizeF(), expected.points);
        EXPECT_EQ(found->font().bold(), expected.bold);
        EXPECT_EQ(found->font().italic(), expected.italic);
        // family() gives the family that was asked for, not the one substituted for it, so this
        // holds on a machine without Arial too.
        EXPECT_EQ(found->font().family(), "Arial");
    }
}

// Backup/Restore closes the main window, with everything written and no record source left on the file;
// a restore followed by the restart shows the restored entries.
TEST(BackupRestoreFromTheMainWindow, ReleasesTheFileAndTheRestartShowsTheRestoredEntries) {
    RecordingToolkit::Guard toolkit;
    TempOrganizer organizer({.phone = records("FName", {"Ann", "Bob"})});
    // Released from its unique_ptr because the Backup action destroys the window; an owner kept
    // here would delete it a second time. The QPointer only watches, and is checked for null
    // below.
    QPointer<mainwindow::KestrovaMain> window = mainwindow::startOrganizer(organizer.dir()).release();
    window->show();
    window->actions().edit->trigger();
    // Typed but not saved by the test. Finding it as LName in the table afterwards proves that
    // closing the window wrote the pending edit.
    ui::setTextOf(window->findChild<QWidget*>("Text9"), "Pending");
    window->actions().backup->trigger();
    flushDeletes();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(organizer.table(Table::Phone).at(0).at("LName"), "Pending");
    {
        // Nothing of the organizer holds the file any more.
        SQLite::Database other(organizer.databasePath().string(), SQLite::OPEN_READWRITE);
        // SQLite refuses an exclusive transaction while another connection is writing or, outside
        // WAL mode, reading, so a lock left behind would make this throw.
        EXPECT_NO_THROW(other.exec("BEGIN EXCLUSIVE; COMMIT"));
    }
    auto* utility = topLevel("Kestrova");
    ASSERT_NE(utility, nullptr);
    EXPECT_EQ(utility->windowTitle(), "Kestrova 95 Backup/Restore Utility");

    // Back up, change the entries, then restore the backup.
    utility->findChild<QLineEdit*>("Text1")->setText("saved");
    utility->findChild<QPushButton*>("Command1")->click();
    ASSERT_TRUE(std::filesystem::exists(organizer.dir() / "saved.mdb"));
    // Written straight to the file, past the utility: the table now has three records, and only a
    // restore that really replaced the content brings it back to the two that were backed up.
    store::appendRecords(organizer.databasePath(), Table::Phone, records("FName", {"Added later"}));
    // The same button, Command1, made the backup before; with this option chosen it restores.
    utility->findChild<QRadioButton*>("Option2")->click();
    auto* files = utility->findChild<backup::FileList*>("File1");
    ASSERT_NE(files, nullptr);
    const auto matches = files->findItems("saved.mdb", Qt::MatchExactly);
    ASSERT_EQ(matches.size(), 1);
    files->setCurrentItem(matches.front());
    utility->findChild<QPushButton*>("Command1")->click();
    EXPECT_EQ(organizer.table(Table::Phone).size(), 2u);

    utility->findChild<QPushButton*>("Command2")->click();
    // The toolkit records the start and the end of the program, so the test goes on running and
    // plays the new start itself further down.
    ASSERT_EQ(toolkit->starts.size(), 1u);
    EXPECT_EQ(toolkit->starts[0].program, QCoreApplication::applicationFilePath());
    EXPECT_TRUE(toolkit->starts[0].arguments.isEmpty());
    EXPECT_EQ(toolkit->ends, 1);
    utility->close();
    flushDeletes();

    const auto restarted = mainwindow::startOrganizer(organizer.dir());
    // Two records and the name typed before the backup: the new start reads the restored file,
    // without the entry added later.
    EXPECT_EQ(restarted->state().recordCountPanel(), "2 Records");
    EXPECT_EQ(restarted->findChild<QLineEdit*>("Text9")->text(), "Pending");
}

// A backup cut off by a kill leaves its temporary copy in the backup folder; the next start removes it,
// and only it.
TEST(BackupRestoreFromTheMainWindow, TheNextStartRemovesWhatACutOffBackupLeftInItsFolder) {
    RecordingToolkit::Guard toolkit;
    const OwnCacheFolder cache;
    QTemporaryDir stick;
    const std::filesystem::path backups = stick.path().toStdString();
    TempOrganizer organizer({.phone = records("FName", {"Ann"})});
    {
        QPointer<mainwindow::KestrovaMain> window = mainwindow::startOrganizer(organizer.dir()).release();
        window->show();
        window->actions().backup->trigger();
        flushDeletes();
        auto* utility = topLevel("Kestrova");
        ASSERT_NE(utility, nullptr);
        ASSERT_TRUE(utility->findChild<backup::DirectoryList*>("Dir1")->setPath(stick.path()));
        utility->findChild<QLineEdit*>("Text1")->setText("monday");
        utility->findChild<QPushButton*>("Command1")->click();
        ASSERT_TRUE(std::filesystem::exists(backups / "monday.mdb"));
        // The backups lie outside the organizer's own folder, so the removal checked below depends
        // on the next start knowing this one.
        EXPECT_EQ(store::lastBackupFolder(), backups);
        // The utility is closed before the leftovers are made, so what happens to them is the work
        // of the next start alone.
        utility->close();
        flushDeletes();
    }
    // What the kill of the next backup leaves, beside a copy another organizer is making right now.
    const auto leftByAKill = leaveTemporaryCopy(backups, std::string(1024 * 1024, 'x'));
    // The test's own process is alive, so its id marks this copy as one whose maker is still at
    // work. The start must leave it alone.
    const auto beingMade = leaveTemporaryCopy(backups, "still being written", ::getpid());

    const auto restarted = mainwindow::startOrganizer(organizer.dir());

    EXPECT_FALSE(std::filesystem::exists(leftByAKill));
    EXPECT_TRUE(std::filesystem::exists(beingMade));
    // The finished backup beside the leftovers must survive the removal whole, with the same
    // entries as the organizer.
    EXPECT_EQ(store::readTable(backups / "monday.mdb", Table::Phone), organizer.table(Table::Phone));
}

TEST(PrintFromTheSearchTab, MarksTheRecordOfTheModuleShownLast) {
    RecordingToolkit::Guard toolkit;
    TempOrganizer organizer({.planner = records("Event", {"Dentist", "Lunch", "Tennis"})});
    const auto started = mainwindow::startOrganizer(organizer.dir());
    mainwindow::KestrovaMain& window = *started;
    window.show();
    window.state().setCurrentTab(ui::tabOf(Module::Calendar));
    // Positions count from 0, so 1 is "Lunch", the middle of the three records. A print that fell
    // back to the first or the last record would set the flag in the wrong row.
    window.state().source(Module::Calendar).setAbsolutePosition(1);
    // Search comes to the front after the Calendar, which makes the Calendar the module shown last
    // when Print is triggered.
    window.actions().search->trigger();
    window.actions().print->trigger();
    const auto planner = organizer.table(Table::Planner);
    EXPECT_EQ(planner.at(0).at("printflag"), "");
    EXPECT_EQ(planner.at(1).at("printflag"), "1");
    EXPECT_EQ(planner.at(2).at("printflag"), "");
    EXPECT_NE(topLevel("KestrovaPrint"), nullptr);
}

} // namespace
