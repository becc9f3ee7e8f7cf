/*
 * Drives the restore command of the backup window against real database files in a temporary
 * directory, and checks both the messages shown and what is left on disk. The fixture builds an
 * organizer with known entries and a "backups" folder beside its database; a test puts a file
 * there, restores it through BackupWindow, and then reads the recorded messages, where the
 * question comes first and the outcome second. Successful restores are judged by table content,
 * refusals and failures by comparing file bytes and directory listings taken before and after. The
 * snapshots therefore have to be taken after the set-up and before the restore.
 */
#include "BackupTestSupport.h"
#include "store/RecordIdentity.h"
#include "support/FaultyDisk.h"
#include "support/HostileSchemas.h"
#include "support/Identities.h"
#include "support/RecordingToolkit.h"
#include "support/TempOrganizer.h"

#include <QRandomGenerator>
#include <QTest>
#include <SQLiteCpp/Database.h>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

namespace fs = std::filesystem;
using backup_test::BackupWindow;
using backup_test::restoredFrom;
using backup_test::bytesOf;
using backup_test::entriesOf;
using backup_test::qpath;
using backup_test::writeBytes;
using testing_support::RecordingToolkit;
using testing_support::TempOrganizer;

namespace {

const QString kRestoreQuestion = QStringLiteral(
    "Are you sure you wish to overwrite your Kestrova 95 entries with the entries in this backup file?");

// The tests below count on these exact entries: Ann and Bob in Phone, Dentist in Planner, and no
// Journal entry.
store::NewDatabase someEntries() {
    store::NewDatabase content;
    content.phone = testing_support::records("FName", {"Ann", "Bob"});
    content.planner = testing_support::records("Event", {"Dentist"});
    return content;
}

// Bytes 18 and 19 of the header say the journal mode: 1 for a rollback journal, 2 for a write-ahead log.
bool inRollbackJournalMode(const fs::path& file) {
    // Twenty bytes are the fewest that hold offsets 18 and 19.
    const QByteArray header = bytesOf(file).left(20);
    // The size test comes first, so a file shorter than 20 bytes gives false instead of an index
    // out of range. Both bytes must be 1, as one is the version for writing and the other the
    // version for reading.
    return header.size() == 20 && header[18] == 1 && header[19] == 1;
}

// Gives a test a fresh organizer directory and a recorder that takes the place of the message
// boxes. A test that does not set the recorder's answers sees the restore go ahead after the
// question.
class RestoreCommandTest : public ::testing::Test {
protected:
    // The organizer is built in the initializer list because create_directory makes one level
    // only, so the directory above "backups" must exist by then.
    RestoreCommandTest() : organizer(someEntries()) { fs::create_directory(backups()); }

    // The folder lies inside the organizer's directory, which is why the listings of that
    // directory below expect "backups" next to the database.
    fs::path backups() const { return organizer.dir() / "backups"; }

    // Every table of a database file, read back with SQLite.
    static std::vector<std::vector<store::Record>> contentOf(const fs::path& file) {
        // The outer index follows store::kAllTables, so two results can be compared with == and
        // differ as soon as one record in one table does.
        std::vector<std::vector<store::Record>> tables;
        for (store::Table table : store::kAllTables)
            tables.push_back(store::readTable(file, table));
        return tables;
    }

    // Looks at the first message alone. The number of messages is left to the caller, which checks
    // it before calling.
    void expectOnlyTheQuestion() const {
        // A failed ASSERT returns from this helper only and the calling test goes on, but it does
        // keep messages[0] from being read in an empty list.
        ASSERT_FALSE(recorder->messages.empty());
        EXPECT_EQ(recorder->messages[0].prompt, kRestoreQuestion);
        EXPECT_EQ(recorder->messages[0].style, ui::OkCancel);
        EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Confirmation"));
    }

    // Declared before the recorder, so the recorder is destroyed first and the organizer after it.
    TempOrganizer organizer;
    RecordingToolkit::Guard recorder;
};

TEST_F(RestoreCommandTest, ABackupMadeEarlierReplacesTheChangedEntries) {
    BackupWindow shown;
    shown.backUp(backups(), QStringLiteral("before changes"));
    // Drops what the backup itself reported, so that index 0 below is the restore's question.
    recorder->messages.clear();
    // The reference is read from the backup file before the database changes, so the final
    // comparison does not depend on the changed database.
    const auto saved = contentOf(backups() / "before changes.mdb");
    // One change adds to a table that had entries and the other to one that had none. The restore
    // has to take Cy out of Phone and leave Journal empty again.
    store::appendRecords(organizer.databasePath(), store::Table::Phone,
                         testing_support::records("FName", {"Cy"}));
    store::appendRecords(organizer.databasePath(), store::Table::Journal,
                         testing_support::records("Entry", {"Written after the backup"}));
    // Without a real difference here the comparison after the restore would pass even if nothing
    // had been restored.
    ASSERT_NE(contentOf(organizer.databasePath()), saved);

    shown.restore(backups(), QStringLiteral("before changes.mdb"));

    ASSERT_EQ(recorder->prompts(),
              (QStringList{kRestoreQuestion, restoredFrom(backups() / "before changes.mdb")}));
    expectOnlyTheQuestion();
    EXPECT_EQ(contentOf(organizer.databasePath()), saved);
    EXPECT_TRUE(inRollbackJournalMode(organizer.databasePath()));
    // The exact listing also shows that no temporary copy, journal or log stays beside the
    // database.
    EXPECT_EQ(entriesOf(organizer.dir()), (QStringList{"Kestrova.mdb", "backups"}));
    EXPECT_TRUE(shown.window().isVisible());
}

TEST_F(RestoreCommandTest, TheRecordsIdentitiesComeBackWithThem) {
    {
        // The inner scope closes this connection before the backup reads the file.
        SQLite::Database db(organizer.databasePath().string(), SQLite::OPEN_READWRITE);
        db.exec(std::string(store::recordIdentityDefinition()));
        // The identities are derived from the names, so the expected values are known: the row of
        // Ann gets "urn:uuid:Ann".
        db.exec("INSERT INTO RecordIdentity SELECT 'Phone', rowid, 'urn:uuid:' || FName FROM Phone");
    }
    BackupWindow shown;
    shown.backUp(backups(), QStringLiteral("with identities"));
    recorder->messages.clear();
    {
        SQLite::Database db(organizer.databasePath().string(), SQLite::OPEN_READWRITE);
        // With the table gone from the database, identities found after the restore can only have
        // come from the backup file.
        db.exec("DROP TABLE RecordIdentity");
    }

    shown.restore(backups(), QStringLiteral("with identities.mdb"));

    EXPECT_EQ(recorder->prompts(),
              (QStringList{kRestoreQuestion, restoredFrom(backups() / "with identities.mdb")}));
    EXPECT_EQ(testing_support::uidsOf(organizer.databasePath(), store::Table::Phone),
              (std::vector<std::string>{"urn:uuid:Ann", "urn:uuid:Bob"}));
}

TEST_F(RestoreCommandTest, RestoresOverTheDatabaseWhateverTheLetterCaseOfItsName) {
    // Both the name and the extension change case, so a lookup that compares the name exactly
    // would miss the file.
    const fs::path database = organizer.dir() / "kestrova.MDB";
    fs::rename(organizer.databasePath(), database);
    fs::copy_file(database, backups() / "saved.mdb");
    // The backup was copied before this entry was added, so equal content at the end means that
    // the restore took place.
    store::appendRecords(database, store::Table::Phone, testing_support::records("FName", {"Cy"}));
    BackupWindow shown;

    shown.restore(backups(), QStringLiteral("saved.mdb"));

    EXPECT_EQ(recorder->prompts(), (QStringList{kRestoreQuestion, restoredFrom(backups() / "saved.mdb")}));
    EXPECT_EQ(contentOf(database), contentOf(backups() / "saved.mdb"));
    // The database keeps its spelling, and no second file with the usual spelling appears next to
    // it.
    EXPECT_EQ(entriesOf(organizer.dir()), (QStringList{"backups", "kestrova.MDB"}));
}

// One kind of file that the restore has to refuse, with the step that produces it.
struct RefusedFile {
    const char* label;
    // Called with a path where nothing exists yet; it must leave a finished, closed file there,
    // since the test reads its bytes straight afterwards.
    std::function<void(const fs::path& file)> write;
};

// GoogleTest finds this by argument-dependent lookup and prints the label in its messages instead
// of the raw bytes of the struct.
void PrintTo(const RefusedFile& refused, std::ostream* out) {
    *out << refused.label;
}

QByteArray randomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    // The array starts uninitialized, so the loop has to set every byte; bounded(256) yields 0 to
    // 255. The content differs from run to run.
    for (char& byte : bytes)
        byte = static_cast<char>(QRandomGenerator::global()->bounded(256));
    return bytes;
}

// Adds the parameter to the shared fixture, so each RefusedFile gets its own new organizer
// directory.
class RestoreRefusalTest : public RestoreCommandTest, public ::testing::WithParamInterface<RefusedFile> {};

TEST_P(RestoreRefusalTest, AFileThatIsNoOrganizerDatabaseIsRefusedAndTheDatabaseStays) {
    const fs::path candidate = backups() / "candidate.mdb";
    GetParam().write(candidate);
    // Both files are read before the window exists, so a change made by opening the window would
    // show as well as one made by the restore.
    const QByteArray database = bytesOf(organizer.databasePath());
    const QByteArray candidateBytes = bytesOf(candidate);
    BackupWindow shown;

    shown.restore(backups(), QStringLiteral("candidate.mdb"));

    // An ASSERT, because messages[1] is read below and must exist.
    ASSERT_EQ(recorder->messages.size(), 2u);
    expectOnlyTheQuestion();
    const auto& report = recorder->messages[1];
    EXPECT_EQ(report.style, ui::OkOnly);
    EXPECT_EQ(report.title, ui::kErrorTitle);
    EXPECT_TRUE(report.prompt.contains(qpath(candidate))) << report.prompt.toStdString();
    EXPECT_TRUE(report.prompt.contains(QStringLiteral("cannot be restored"))) << report.prompt.toStdString();
    EXPECT_EQ(bytesOf(organizer.databasePath()), database);
    // A candidate has to be opened to be judged, and this holds the restore to leaving it as it
    // was.
    EXPECT_EQ(bytesOf(candidate), candidateBytes);
    EXPECT_EQ(entriesOf(organizer.dir()), (QStringList{"Kestrova.mdb", "backups"}));
}

// The label becomes the last part of the test's name, so it must be unique in this list and made
// of letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Files, RestoreRefusalTest,
    ::testing::Values(RefusedFile{"RandomBytes",
                                  [](const fs::path& file) { writeBytes(file, randomBytes(8192)); }},
                      RefusedFile{"EmptyFile", [](const fs::path& file) { writeBytes(file, {}); }},
                      RefusedFile{"AnotherProgramsDatabase",
                                  [](const fs::path& file) {
                                      // A sound SQLite file with foreign tables: it can be opened
                                      // and read, so the refusal has to come from what it
                                      // contains. The connection closes when the lambda returns.
                                      SQLite::Database other(file.string(),
                                                             SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
                                      other.exec("CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)");
                                      other.exec("INSERT INTO notes (body) VALUES ('not an organizer')");
                                  }},
                      RefusedFile{"OrganizerWithoutSettings",
                                  [](const fs::path& file) {
                                      // Starts from a complete organizer database and takes away
                                      // one table, so Config is all that it lacks.
                                      store::createOrganizerDatabase(file);
                                      SQLite::Database damaged(file.string(), SQLite::OPEN_READWRITE);
                                      damaged.exec("DROP TABLE Config");
                                  }},
                      RefusedFile{"OrganizerCutShort",
                                  [](const fs::path& file) {
                                      // The complete database is written under another name and
                                      // removed again, so that the folder holds the candidate
                                      // alone.
                                      const fs::path whole = file.parent_path() / "whole.tmp";
                                      store::createOrganizerDatabase(whole, someEntries());
                                      // 1024 bytes keep the whole 100-byte SQLite header, so the
                                      // file still begins like a database although the rest is
                                      // gone.
                                      writeBytes(file, bytesOf(whole).left(1024));
                                      fs::remove(whole);
                                  }}),
    [](const ::testing::TestParamInfo<RefusedFile>& info) { return std::string(info.param.label); });

TEST_F(RestoreCommandTest, WithNothingSelectedItStillAsksThenReportsAndChangesNothing) {
    fs::copy_file(organizer.databasePath(), backups() / "saved.mdb");
    // Makes the database differ from the file in the folder, so restoring that file unasked would
    // change the bytes compared at the end.
    store::appendRecords(organizer.databasePath(), store::Table::Phone,
                         testing_support::records("FName", {"Cy"}));
    const QByteArray database = bytesOf(organizer.databasePath());
    BackupWindow shown;

    // The empty name leaves the file list without a selection, although a file that could be
    // restored is in the folder.
    shown.restore(backups(), QString());

    ASSERT_EQ(recorder->messages.size(), 2u);
    expectOnlyTheQuestion();
    EXPECT_EQ(recorder->messages[1].style, ui::OkOnly);
    EXPECT_EQ(recorder->messages[1].title, ui::kErrorTitle);
    EXPECT_TRUE(recorder->messages[1].prompt.contains(QStringLiteral("No backup file is selected")));
    EXPECT_EQ(bytesOf(organizer.databasePath()), database);
}

TEST_F(RestoreCommandTest, AnsweringCancelChangesNothing) {
    fs::copy_file(organizer.databasePath(), backups() / "saved.mdb");
    store::appendRecords(organizer.databasePath(), store::Table::Phone,
                         testing_support::records("FName", {"Cy"}));
    const QByteArray database = bytesOf(organizer.databasePath());
    // Has to be set before the restore, which takes its answer from here when it asks the
    // question.
    recorder->answers = {ui::ResultCancel};
    BackupWindow shown;

    shown.restore(backups(), QStringLiteral("saved.mdb"));

    // Cancel ends the command without a second message.
    ASSERT_EQ(recorder->messages.size(), 1u);
    expectOnlyTheQuestion();
    EXPECT_EQ(bytesOf(organizer.databasePath()), database);
    EXPECT_EQ(entriesOf(organizer.dir()), (QStringList{"Kestrova.mdb", "backups"}));
}

TEST_F(RestoreCommandTest, ABackupFileRemovedAfterItWasListedIsReported) {
    fs::copy_file(organizer.databasePath(), backups() / "saved.mdb");
    const QByteArray database = bytesOf(organizer.databasePath());
    BackupWindow shown;
    // The steps are taken one by one here because the file has to vanish between its selection and
    // the click on command1.
    QTest::mouseClick(shown.option2(), Qt::LeftButton);
    shown.dir1()->setPath(qpath(backups()));
    // saved.mdb is the single file in the folder, so it is item 0.
    shown.file1()->setCurrentItem(shown.file1()->item(0));
    fs::remove(backups() / "saved.mdb");

    shown.command1()->click();

    ASSERT_EQ(recorder->messages.size(), 2u);
    EXPECT_EQ(recorder->messages[1].title, ui::kErrorTitle);
    EXPECT_TRUE(recorder->messages[1].prompt.contains(qpath(backups() / "saved.mdb")));
    EXPECT_EQ(bytesOf(organizer.databasePath()), database);
    EXPECT_EQ(entriesOf(organizer.dir()), (QStringList{"Kestrova.mdb", "backups"}));
}

// Runs the fixture once for each altered schema that testing_support supplies.
class HostileRestoreTest : public RestoreCommandTest,
                           public ::testing::WithParamInterface<testing_support::SchemaChange> {};

TEST_P(HostileRestoreTest, IsRefusedAndBothFilesStayByteForByte) {
    const fs::path candidate = backups() / "candidate.mdb";
    // The candidate begins as a valid organizer with the same entries as the database, which
    // leaves the schema change as the one reason to refuse it.
    store::createOrganizerDatabase(candidate, someEntries());
    testing_support::applySchemaChange(candidate, GetParam());
    const QByteArray database = bytesOf(organizer.databasePath());
    const QByteArray candidateBytes = bytesOf(candidate);
    BackupWindow shown;

    shown.restore(backups(), QStringLiteral("candidate.mdb"));

    ASSERT_EQ(recorder->messages.size(), 2u);
    const QString report = recorder->messages[1].prompt;
    EXPECT_TRUE(report.contains(qpath(candidate))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("cannot be restored"))) << report.toStdString();
    // The report has to name the problem of this very schema; a refusal for some other reason
    // fails here.
    EXPECT_TRUE(report.contains(QString::fromUtf8(GetParam().problem))) << report.toStdString();
    EXPECT_EQ(bytesOf(organizer.databasePath()), database);
    EXPECT_EQ(bytesOf(candidate), candidateBytes);
    EXPECT_EQ(entriesOf(organizer.dir()), (QStringList{"Kestrova.mdb", "backups"}));
    // Inspecting the candidate must not leave a journal or another side file next to it.
    EXPECT_EQ(entriesOf(backups()), QStringList{"candidate.mdb"});
}

// The name of each schema becomes part of a test name, so names must be unique and fit
// GoogleTest's rules for them.
INSTANTIATE_TEST_SUITE_P(Schemas, HostileRestoreTest, ::testing::ValuesIn(testing_support::hostileSchemas()),
                         [](const auto& info) { return std::string(info.param.name); });

// A backup that another program left in write-ahead-log mode, with entries that are only in its log.
enum class LogState { SourceStillOpen, LogLeftBesideTheFile };

// Runs the same restore with the writing connection still open and with it closed, leaving just
// its log behind.
class WriteAheadLogRestoreTest : public RestoreCommandTest, public ::testing::WithParamInterface<LogState> {};

TEST_P(WriteAheadLogRestoreTest, EveryCommittedEntryArrivesAndNothingIsLeftBeside) {
    const fs::path source = backups() / "logged.mdb";
    store::createOrganizerDatabase(source, someEntries());
    // Held by pointer so that one case can close the connection before the restore and the other
    // after it.
    auto writer = std::make_unique<SQLite::Database>(source.string(), SQLite::OPEN_READWRITE);
    writer->exec("PRAGMA journal_mode=WAL");
    // Committed, but kept in the log: no checkpoint now or when the connection closes.
    writer->exec("PRAGMA wal_autocheckpoint=0");
    // This is a variadic C function, so the cast makes sure that a null of pointer type is passed
    // and not a plain integer. The 1 turns the option on, and the null says that the resulting
    // setting is not wanted back.
    sqlite3_db_config(writer->getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
    // An added row and a changed row: a copy of the main file alone would show neither, so both
    // prove that the log was taken into account.
    writer->exec("INSERT INTO Phone (FName) VALUES ('Only in the log')");
    writer->exec("UPDATE Planner SET Event = 'Moved' WHERE Event = 'Dentist'");
    if (GetParam() == LogState::LogLeftBesideTheFile) {
        writer.reset();
        // The shared-memory file is removed so that its return would reveal that the backup had
        // been opened in place.
        fs::remove(backups() / "logged.mdb-shm");
    }
    // Taken once the writer has reached the state under test; an earlier snapshot would still list
    // the removed file.
    const QStringList sourceFolder = entriesOf(backups());
    const QByteArray sourceBytes = bytesOf(source);
    const QByteArray logBytes = bytesOf(backups() / "logged.mdb-wal");
    BackupWindow shown;

    shown.restore(backups(), QStringLiteral("logged.mdb"));
    // Closes the connection in the SourceStillOpen case, where it lasted through the whole
    // restore. In the other case the pointer is already null and this does nothing.
    writer.reset();

    EXPECT_EQ(recorder->prompts(), (QStringList{kRestoreQuestion, restoredFrom(backups() / "logged.mdb")}));
    std::vector<std::string> names;
    for (const auto& record : store::readTable(organizer.databasePath(), store::Table::Phone))
        names.push_back(record.at("FName"));
    EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Bob", "Only in the log"}));
    EXPECT_EQ(store::readTable(organizer.databasePath(), store::Table::Planner).at(0).at("Event"), "Moved");
    // The backup's header says write-ahead log, so the mode has to be changed on the way and
    // cannot simply be copied along.
    EXPECT_TRUE(inRollbackJournalMode(organizer.databasePath()));
    EXPECT_EQ(entriesOf(organizer.dir()), (QStringList{"Kestrova.mdb", "backups"}));
    // Limited to this case because in the other one the writer's own closing may change its side
    // files after the snapshot.
    if (GetParam() == LogState::LogLeftBesideTheFile) {
        // The backup was only read: not even SQLite's shared-memory file appeared beside it.
        EXPECT_EQ(entriesOf(backups()), sourceFolder);
        EXPECT_EQ(bytesOf(source), sourceBytes);
        EXPECT_EQ(bytesOf(backups() / "logged.mdb-wal"), logBytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Logs, WriteAheadLogRestoreTest,
                         ::testing::Values(LogState::SourceStillOpen, LogState::LogLeftBesideTheFile),
                         [](const auto& info) {
                             // The enum values have no text of their own, so the names are spelled
                             // out here.
                             return info.param == LogState::SourceStillOpen
                                        ? std::string("SourceStillOpen")
                                        : std::string("LogLeftBesideTheFile");
                         });

// SQLite would apply a log or journal of the replaced file to the restored one.
TEST_F(RestoreCommandTest, ALogLeftBesideTheDatabaseGoesWithTheFileItBelongsTo) {
    // Copied before the deletion below, so this file still holds both Phone entries.
    fs::copy_file(organizer.databasePath(), backups() / "saved.mdb");
    {
        SQLite::Database writer(organizer.databasePath().string(), SQLite::OPEN_READWRITE);
        writer.exec("PRAGMA journal_mode=WAL");
        writer.exec("PRAGMA wal_autocheckpoint=0");
        // Without this option closing the last connection would move the log into the database and
        // delete it, and nothing would be left beside the file.
        sqlite3_db_config(writer.getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1,
                          static_cast<int*>(nullptr));
        writer.exec("DELETE FROM Phone");
    }
    BackupWindow shown;

    shown.restore(backups(), QStringLiteral("saved.mdb"));

    EXPECT_EQ(recorder->prompts(), (QStringList{kRestoreQuestion, restoredFrom(backups() / "saved.mdb")}));
    EXPECT_EQ(entriesOf(organizer.dir()), (QStringList{"Kestrova.mdb", "backups"}));
    // Ann and Bob are back. Were the old log applied to the restored file, its deletion would
    // empty the table and the size would be 0.
    EXPECT_EQ(store::readTable(organizer.databasePath(), store::Table::Phone).size(), 2u);
}

TEST_F(RestoreCommandTest, AFullDiskIsReportedInTheSystemsWordsAndChangesNothing) {
    fs::copy_file(organizer.databasePath(), backups() / "saved.mdb");
    store::appendRecords(organizer.databasePath(), store::Table::Phone,
                         testing_support::records("FName", {"Cy"}));
    const QByteArray database = bytesOf(organizer.databasePath());
    BackupWindow shown;
    // Comes after the set-up, whose own writes in this directory must succeed.
    testing_support::FaultyDisk::Fault full(organizer.dir(), ENOSPC);

    shown.restore(backups(), QStringLiteral("saved.mdb"));

    ASSERT_EQ(recorder->messages.size(), 2u);
    // Shows that a write really met the simulated error, so the message is not due to something
    // else.
    EXPECT_GT(full.failures(), 0);
    // The full text is compared: it names the database to be replaced, not a temporary copy, and
    // contains the system's wording for ENOSPC.
    EXPECT_EQ(
        recorder->messages[1].prompt,
        QStringLiteral("The file \"%1\" cannot be written: no space left on device. Nothing was changed.")
            .arg(qpath(organizer.databasePath())));
    EXPECT_EQ(bytesOf(organizer.databasePath()), database);
    EXPECT_EQ(entriesOf(organizer.dir()), (QStringList{"Kestrova.mdb", "backups"}));
}

} // namespace
