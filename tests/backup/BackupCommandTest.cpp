/*
 * Drives the Backup/Restore window through its own controls and checks the file it writes, the
 * messages it shows and what stays on disk after a refusal. A test prepares a temporary organizer
 * and its backup folder, opens a BackupWindow, enters a name, clicks Command1, then reads the
 * recorder and the folder. The window looks up the database in the current directory while it is
 * being built, so a changed or missing database has to be arranged before that. Successful copies
 * are compared byte for byte with the source, while failures are judged by the text of the message
 * and by an unchanged folder listing.
 */
#include "BackupTestSupport.h"
#include "support/RecordingToolkit.h"
#include "support/TempOrganizer.h"

#include <QDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace fs = std::filesystem;
using backup_test::backedUpTo;
using backup_test::BackupWindow;
using backup_test::bytesOf;
using backup_test::entriesOf;
using backup_test::qpath;
using backup_test::writeBytes;
using testing_support::RecordingToolkit;
using testing_support::TempOrganizer;

namespace {

// Fills two tables, so that a backup has content to compare: Phone is read back through the store,
// and Journal is the one that a later test enlarges.
store::NewDatabase someEntries() {
    store::NewDatabase content;
    content.phone = testing_support::records("FName", {"Ann", "Bob"});
    content.journal = testing_support::records("Entry", {"A day at the sea"});
    return content;
}

class BackupCommandTest : public ::testing::Test {
protected:
    // Both members are complete before this body runs, so the organizer's folder already exists
    // when the backup folder is created inside it. The folder starts empty, which lets the tests
    // compare its whole listing with the one file they expect.
    BackupCommandTest() : organizer(someEntries()) { fs::create_directory(backups()); }

    fs::path backups() const { return organizer.dir() / "backups"; }

    TempOrganizer organizer;
    RecordingToolkit::Guard recorder;
};

// One typed name and the file it must produce. The label becomes the last part of the test's name,
// and both other texts are read as UTF-8.
struct NameCase {
    const char* label;
    const char* typed;
    const char* fileName;
};

// GoogleTest finds this overload through the argument's type and prints the label for a failing
// parameter, where it would otherwise dump the bytes of the struct.
void PrintTo(const NameCase& name, std::ostream* out) {
    *out << name.label;
}

class BackupNameTest : public BackupCommandTest, public ::testing::WithParamInterface<NameCase> {};

// The extension is appended whatever was typed: "monday" gives "monday.mdb", "x.mdb" gives
// "x.mdb.mdb", and an empty name gives ".mdb". That last file is hidden on Unix, so the check
// depends on entriesOf listing hidden entries too.
TEST_P(BackupNameTest, CopiesTheDatabaseToTheTypedNameWithMdbAppended) {
    BackupWindow shown;

    shown.backUp(backups(), QString::fromUtf8(GetParam().typed));

    const QString expected = QString::fromUtf8(GetParam().fileName);
    // Comparing the complete listing also proves that no temporary file stays beside the backup.
    EXPECT_EQ(entriesOf(backups()), QStringList{expected});
    EXPECT_EQ(bytesOf(backups() / expected.toStdString()), bytesOf(organizer.databasePath()));
    // Reads the copy through the store as well, so the backup is shown to be a usable database
    // holding the same Phone records.
    EXPECT_EQ(store::readTable(backups() / expected.toStdString(), store::Table::Phone),
              organizer.table(store::Table::Phone));
    // The file list shows the new file at once.
    EXPECT_EQ(shown.shownFiles(), QStringList{expected});
    // An ASSERT leaves the test on a mismatch, which keeps the messages[0] accesses below from
    // reading an empty list.
    ASSERT_EQ(recorder->prompts(), QStringList{backedUpTo(backups() / expected.toStdString())});
    EXPECT_EQ(recorder->messages[0].style, ui::OkOnly);
    EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Confirmation"));
    EXPECT_TRUE(shown.window().isVisible());
}

INSTANTIATE_TEST_SUITE_P(Names, BackupNameTest,
                         ::testing::Values(NameCase{"PlainName", "monday", "monday.mdb"},
                                           NameCase{"EmptyName", "", ".mdb"},
                                           NameCase{"NameEndingInMdb", "x.mdb", "x.mdb.mdb"},
                                           NameCase{"BlanksKept", " my  backup ", " my  backup .mdb"},
                                           NameCase{"OtherExtensionKept", "entries.bak", "entries.bak.mdb"}),
                         [](const ::testing::TestParamInfo<NameCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs a different name for each case, so the label is used and not
                             // the typed text, which may be empty or hold blanks.
                             return std::string(info.param.label);
                         });

// No answer is queued, so the test relies on the recorder's reply to an unprepared question
// letting the overwrite go on. The old content is plain text and no database, which makes a backup
// that was not replaced easy to tell apart.
TEST_F(BackupCommandTest, AnExistingBackupIsReplacedAfterOk) {
    writeBytes(backups() / "weekly.mdb", "an older backup");
    BackupWindow shown;

    shown.backUp(backups(), QStringLiteral("weekly"));

    // The order matters: the question comes first, and the confirmation follows once the copy has
    // replaced the old file.
    ASSERT_EQ(recorder->messages.size(), 2u);
    EXPECT_EQ(recorder->messages[0].prompt, QStringLiteral("File Already Exists, Overwrite?"));
    EXPECT_EQ(recorder->messages[0].style, ui::OkCancel);
    EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Error Message"));
    EXPECT_EQ(recorder->messages[1].prompt, backedUpTo(backups() / "weekly.mdb"));
    EXPECT_EQ(bytesOf(backups() / "weekly.mdb"), bytesOf(organizer.databasePath()));
    EXPECT_EQ(entriesOf(backups()), QStringList{"weekly.mdb"});
}

TEST_F(BackupCommandTest, AnExistingBackupStaysByteForByteAfterCancel) {
    // Taken before the extra record is appended, so the older backup is a real database that
    // differs from the present one. Reading it after the append would make both equal, and an
    // unwanted overwrite could not be noticed.
    const QByteArray older = bytesOf(organizer.databasePath());
    store::appendRecords(organizer.databasePath(), store::Table::Phone,
                         testing_support::records("FName", {"Cy"}));
    writeBytes(backups() / "weekly.mdb", older);
    // Has to be queued before backUp, because the click inside it brings up the question.
    recorder->answers = {ui::ResultCancel};
    BackupWindow shown;

    shown.backUp(backups(), QStringLiteral("weekly"));

    // A single prompt means that the cancelled backup ends silently, without a confirmation or an
    // error.
    ASSERT_EQ(recorder->prompts(), QStringList{"File Already Exists, Overwrite?"});
    EXPECT_EQ(bytesOf(backups() / "weekly.mdb"), older);
    // Guards the test itself: if the append had not changed the database, the comparison above
    // would hold even after an overwrite.
    EXPECT_NE(bytesOf(organizer.databasePath()), older);
    EXPECT_EQ(entriesOf(backups()), QStringList{"weekly.mdb"});
}

// A failure is described by a function because the cases need different steps, some of them after
// the window has opened the folder. The target is relative to the backup folder, so "gone/x.mdb"
// stands for a file one level below it.
struct FailureCase {
    const char* label;
    // Opens a folder in Dir1, prepares the failure and returns the name to type.
    std::function<QString(BackupWindow&, const fs::path& backups)> arrange;
    // The backup file the message must name, below the backup folder.
    const char* target;
    // Text the message must hold.
    const char* problem;
};

void PrintTo(const FailureCase& failure, std::ostream* out) {
    *out << failure.label;
}

class BackupFailureTest : public BackupCommandTest, public ::testing::WithParamInterface<FailureCase> {};

// The window is built first, since arranging a case moves its Dir1. The folder listing and the
// database bytes are recorded after arranging, so whatever the case itself created counts as the
// starting state, and the messages are cleared so that the report comes from the click alone.
TEST_P(BackupFailureTest, IsReportedNamingTheFileAndLeavesNothingBehind) {
    BackupWindow shown;
    const QString name = GetParam().arrange(shown, backups());
    const QStringList before = entriesOf(backups());
    const QByteArray database = bytesOf(organizer.databasePath());
    recorder->messages.clear();

    // Sets the name and clicks directly, without backUp. That helper would open the folder again
    // and throw for the case whose folder has meanwhile become a plain file.
    shown.text1()->setText(name);
    shown.command1()->click();

    const QString target = qpath(backups()) + QStringLiteral("/") + QString::fromUtf8(GetParam().target);
    ASSERT_FALSE(recorder->messages.empty());
    // Looks at the last message, so a question asked on the way, such as the one about overwriting
    // an existing file, does not disturb the check.
    const auto& report = recorder->messages.back();
    EXPECT_EQ(report.style, ui::OkOnly);
    EXPECT_EQ(report.title, ui::kErrorTitle);
    EXPECT_TRUE(report.prompt.contains(target)) << report.prompt.toStdString();
    EXPECT_TRUE(report.prompt.contains(QString::fromUtf8(GetParam().problem))) << report.prompt.toStdString();
    EXPECT_EQ(entriesOf(backups()), before);
    EXPECT_EQ(bytesOf(organizer.databasePath()), database);
}

INSTANTIATE_TEST_SUITE_P(Cases, BackupFailureTest,
                         ::testing::Values(FailureCase{"FolderReplacedByAFile",
                                                       [](BackupWindow& shown, const fs::path& backups) {
                                                           fs::create_directory(backups / "gone");
                                                           // Dir1 accepts existing directories only, so the
                                                           // folder must be opened while it is still there.
                                                           // Removing it and putting a file in its place
                                                           // afterwards leaves the window pointing at a path
                                                           // that can hold no "x.mdb".
                                                           shown.dir1()->setPath(qpath(backups / "gone"));
                                                           fs::remove(backups / "gone");
                                                           writeBytes(backups / "gone", "now a plain file");
                                                           return QStringLiteral("x");
                                                       },
                                                       "gone/x.mdb", "cannot be written"},
                                           FailureCase{"NameOfAFolder",
                                                       [](BackupWindow& shown, const fs::path& backups) {
                                                           // The typed "x" becomes "x.mdb", which is the name
                                                           // of this folder, so the copy cannot take that
                                                           // place.
                                                           fs::create_directory(backups / "x.mdb");
                                                           shown.dir1()->setPath(qpath(backups));
                                                           return QStringLiteral("x");
                                                       },
                                                       "x.mdb", "cannot be written"},
                                           FailureCase{"WriteProtectedBackup",
                                                       [](BackupWindow& shown, const fs::path& backups) {
                                                           writeBytes(backups / "x.mdb", "kept as it is");
                                                           // Without further options fs::permissions replaces
                                                           // the whole mode, which drops the owner's right to
                                                           // write. The folder keeps its own rights, so the
                                                           // expected "read-only" has to come from the state of
                                                           // the file.
                                                           fs::permissions(backups / "x.mdb",
                                                                           fs::perms::owner_read |
                                                                               fs::perms::others_read);
                                                           shown.dir1()->setPath(qpath(backups));
                                                           return QStringLiteral("x");
                                                       },
                                                       "x.mdb", "read-only"},
                                           FailureCase{"NameReachingIntoAMissingFolder",
                                                       [](BackupWindow& shown, const fs::path& backups) {
                                                           shown.dir1()->setPath(qpath(backups));
                                                           // The separator in the name leads to "missing/x.mdb"
                                                           // below the backup folder. As the listing must stay
                                                           // the same, the backup may not create the folder
                                                           // "missing" to make room.
                                                           return QStringLiteral("missing/x");
                                                       },
                                                       "missing/x.mdb", "cannot be written"}),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                             return std::string(info.param.label);
                         });

// A write the system refuses half way is reported in the system's words, and nothing is left behind.
TEST_F(BackupCommandTest, AFailedWriteIsReportedWithTheSystemsReason) {
    // Adds 50 texts of 2000 characters, 100,000 in all, so the copy must grow far beyond the 8192
    // bytes allowed below. This has to happen before the limit is set, which would stop the append
    // as well.
    store::appendRecords(organizer.databasePath(), store::Table::Journal,
                         std::vector<store::Record>(50, {{"Entry", std::string(2000, 'x')}}));
    BackupWindow shown;
    shown.dir1()->setPath(qpath(backups()));
    shown.text1()->setText(QStringLiteral("weekly"));
    // Files may grow to 8 KB only, as on a disk that is nearly full; the signal that would end the
    // process is ignored, so the write fails with an error instead.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    // Lowers the soft limit and leaves the hard one alone, because a process without privileges
    // may raise its soft limit again only up to the hard one.
    small.rlim_cur = 8192;
    // Ignoring the signal comes before setting the limit, so there is no moment in which a write
    // that is too long could end the test program.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    shown.command1()->click();

    // Both settings hold for the whole process, so they are put back before the first check: an
    // ASSERT may leave the test early, and its own output may go to a file that the limit would
    // cut off.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);
    ASSERT_EQ(recorder->messages.size(), 1u);
    // The reason is built from EFBIG, the error of a write beyond the size limit, so the test
    // follows the system's wording and language. With glibc's English text, "File too large"
    // appears as "file too large".
    EXPECT_EQ(recorder->messages[0].prompt,
              QStringLiteral("The file \"%1/weekly.mdb\" cannot be written: %2. Nothing was changed.")
                  .arg(qpath(backups()), QString::fromLocal8Bit(std::strerror(EFBIG)).toLower()));
    EXPECT_TRUE(entriesOf(backups()).isEmpty());
}

// Linux lets nobody create files directly in /proc, not even root, so this failure does not depend
// on the user who runs the tests.
TEST_F(BackupCommandTest, AFolderOfTheSystemThatNobodyWritesIsReported) {
    BackupWindow shown;
    ASSERT_TRUE(shown.dir1()->setPath(QStringLiteral("/proc")));

    shown.backUp("/proc", QStringLiteral("kestrova-backup"));

    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].title, ui::kErrorTitle);
    EXPECT_TRUE(recorder->messages[0].prompt.contains(QStringLiteral("/proc/kestrova-backup.mdb")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/proc/kestrova-backup.mdb")));
}

// The folder "/" is joined to the name by another "/", so "proc/kestrova-backup" is reported as
// "//proc/kestrova-backup.mdb". Linux reads the doubled separator as one, and the path still leads
// into /proc.
TEST_F(BackupCommandTest, ABackupFromTheRootKeepsTheDoubledSeparator) {
    BackupWindow shown;

    // A name reaching into /proc fails for every user, so the root itself is never written.
    shown.backUp("/", QStringLiteral("proc/kestrova-backup"));

    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->messages[0].prompt.contains(QStringLiteral("\"//proc/kestrova-backup.mdb\"")))
        << recorder->messages[0].prompt.toStdString();
}

// Does not build on BackupCommandTest, whose constructor already puts a database in place. The
// parameter chooses between nothing at the database's path (false) and a folder there (true).
class MissingSourceTest : public ::testing::TestWithParam<bool> {};

TEST_P(MissingSourceTest, ABackupWithoutADatabaseFileIsReportedAndWritesNothing) {
    TempOrganizer organizer{TempOrganizer::Empty{}};
    RecordingToolkit::Guard recorder;
    const bool folderInItsPlace = GetParam();
    // A folder with the database's name exists but cannot be copied as a file, so the backup must
    // not be satisfied by the name being present.
    if (folderInItsPlace)
        fs::create_directory(organizer.databasePath());
    fs::create_directory(organizer.dir() / "backups");
    BackupWindow shown;

    shown.backUp(organizer.dir() / "backups", QStringLiteral("x"));

    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].style, ui::OkOnly);
    EXPECT_EQ(recorder->messages[0].title, ui::kErrorTitle);
    // The report has to name the source, unlike the failures above, which name the backup file.
    EXPECT_TRUE(recorder->messages[0].prompt.contains(qpath(organizer.databasePath())))
        << recorder->messages[0].prompt.toStdString();
    EXPECT_TRUE(entriesOf(organizer.dir() / "backups").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Sources, MissingSourceTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("FolderInItsPlace") : std::string("NoFile");
                         });

TEST_F(BackupCommandTest, TheDatabaseIsFoundWhateverTheLetterCaseOfItsName) {
    // Renamed before the window is built, because the window resolves the database's path in its
    // constructor.
    fs::rename(organizer.databasePath(), organizer.dir() / "KESTROVA.MDB");
    BackupWindow shown;

    shown.backUp(backups(), QStringLiteral("copy"));

    EXPECT_EQ(recorder->prompts(), QStringList{backedUpTo(backups() / "copy.mdb")});
    // Compares with the new name, since the organizer's own path has no file after the rename on a
    // file system that tells letter cases apart.
    EXPECT_EQ(bytesOf(backups() / "copy.mdb"), bytesOf(organizer.dir() / "KESTROVA.MDB"));
}

} // namespace
