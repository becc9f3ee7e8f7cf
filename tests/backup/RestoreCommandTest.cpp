#include "BackupTestSupport.h"
#include "support/RecordingToolkit.h"
#include "support/TempOrganizer.h"

#include <QRandomGenerator>
#include <QTest>
#include <SQLiteCpp/Database.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using backup_test::BackupWindow;
using backup_test::bytesOf;
using backup_test::entriesOf;
using backup_test::qpath;
using backup_test::writeBytes;
using testing_support::RecordingToolkit;
using testing_support::TempOrganizer;

namespace {

const QString kRestoreQuestion = QStringLiteral(
    "Are you sure you wish to overwrite your Kestrova 95 entries with the entries in this backup file?");

store::NewDatabase someEntries() {
    store::NewDatabase content;
    content.phone = testing_support::records("FName", {"Ann", "Bob"});
    content.planner = testing_support::records("Event", {"Dentist"});
    return content;
}

class RestoreCommandTest : public ::testing::Test {
protected:
    RestoreCommandTest() : organizer(someEntries()) { fs::create_directory(backups()); }

    fs::path backups() const { return organizer.dir() / "backups"; }

    // Every table of a database file, read back with SQLite.
    static std::vector<std::vector<store::Record>> contentOf(const fs::path& file) {
        std::vector<std::vector<store::Record>> tables;
        for (store::Table table : store::kAllTables)
            tables.push_back(store::readTable(file, table));
        return tables;
    }

    void expectOnlyTheQuestion() const {
        ASSERT_FALSE(recorder->messages.empty());
        EXPECT_EQ(recorder->messages[0].prompt, kRestoreQuestion);
        EXPECT_EQ(recorder->messages[0].style, ui::OkCancel);
        EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Confirmation"));
    }

    TempOrganizer organizer;
    RecordingToolkit::Guard recorder;
};

TEST_F(RestoreCommandTest, ABackupMadeEarlierReplacesTheChangedEntries) {
    BackupWindow shown;
    shown.backUp(backups(), QStringLiteral("before changes"));
    const auto saved = contentOf(backups() / "before changes.mdb");
    store::appendRecords(organizer.databasePath(), store::Table::Phone,
                         testing_support::records("FName", {"Cy"}));
    store::appendRecords(organizer.databasePath(), store::Table::Journal,
                         testing_support::records("Entry", {"Written after the backup"}));
    ASSERT_NE(contentOf(organizer.databasePath()), saved);

    shown.restore(backups(), QStringLiteral("before changes.mdb"));

    ASSERT_EQ(recorder->prompts(), QStringList{kRestoreQuestion});
    expectOnlyTheQuestion();
    EXPECT_EQ(contentOf(organizer.databasePath()), saved);
    EXPECT_EQ(bytesOf(organizer.databasePath()), bytesOf(backups() / "before changes.mdb"));
    EXPECT_EQ(entriesOf(organizer.dir()), (QStringList{"Kestrova.mdb", "backups"}));
    EXPECT_TRUE(shown.window().isVisible());
}

TEST_F(RestoreCommandTest, RestoresOverTheDatabaseWhateverTheLetterCaseOfItsName) {
    const fs::path database = organizer.dir() / "kestrova.MDB";
    fs::rename(organizer.databasePath(), database);
    fs::copy_file(database, backups() / "saved.mdb");
    store::appendRecords(database, store::Table::Phone, testing_support::records("FName", {"Cy"}));
    BackupWindow shown;

    shown.restore(backups(), QStringLiteral("saved.mdb"));

    EXPECT_EQ(recorder->prompts(), QStringList{kRestoreQuestion});
    EXPECT_EQ(bytesOf(database), bytesOf(backups() / "saved.mdb"));
    EXPECT_EQ(entriesOf(organizer.dir()), (QStringList{"backups", "kestrova.MDB"}));
}

struct RefusedFile {
    const char* label;
    std::function<void(const fs::path& file)> write;
};

void PrintTo(const RefusedFile& refused, std::ostream* out) {
    *out << refused.label;
}

QByteArray randomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>(QRandomGenerator::global()->bounded(256));
    return bytes;
}

class RestoreRefusalTest : public RestoreCommandTest, public ::testing::WithParamInterface<RefusedFile> {};

TEST_P(RestoreRefusalTest, AFileThatIsNoOrganizerDatabaseIsRefusedAndTheDatabaseStays) {
    const fs::path candidate = backups() / "candidate.mdb";
    GetParam().write(candidate);
    const QByteArray database = bytesOf(organizer.databasePath());
    const QByteArray candidateBytes = bytesOf(candidate);
    BackupWindow shown;

    shown.restore(backups(), QStringLiteral("candidate.mdb"));

    ASSERT_EQ(recorder->messages.size(), 2u);
    expectOnlyTheQuestion();
    const auto& report = recorder->messages[1];
    EXPECT_EQ(report.style, ui::OkOnly);
    EXPECT_EQ(report.title, ui::kErrorTitle);
    EXPECT_TRUE(report.prompt.contains(qpath(candidate))) << report.prompt.toStdString();
    EXPECT_TRUE(report.prompt.contains(QStringLiteral("cannot be restored"))) << report.prompt.toStdString();
    EXPECT_EQ(bytesOf(organizer.databasePath()), database);
    EXPECT_EQ(bytesOf(candidate), candidateBytes);
    EXPECT_EQ(entriesOf(organizer.dir()), (QStringList{"Kestrova.mdb", "backups"}));
}

INSTANTIATE_TEST_SUITE_P(
    Files, RestoreRefusalTest,
    ::testing::Values(RefusedFile{"RandomBytes",
                                  [](const fs::path& file) { writeBytes(file, randomBytes(8192)); }},
                      RefusedFile{"EmptyFile", [](const fs::path& file) { writeBytes(file, {}); }},
                      RefusedFile{"AnotherProgramsDatabase",
                                  [](const fs::path& file) {
                                      SQLite::Database other(file.string(),
                                                             SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
                                      other.exec("CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)");
                                      other.exec("INSERT INTO notes (body) VALUES ('not an organizer')");
                                  }},
                      RefusedFile{"OrganizerWithoutSettings",
                                  [](const fs::path& file) {
                                      store::createOrganizerDatabase(file);
                                      SQLite::Database damaged(file.string(), SQLite::OPEN_READWRITE);
                                      damaged.exec("DROP TABLE Config");
                                  }},
                      RefusedFile{"OrganizerCutShort",
                                  [](const fs::path& file) {
                                      const fs::path whole = file.parent_path() / "whole.tmp";
                                      store::createOrganizerDatabase(whole, someEntries());
                                      writeBytes(file, bytesOf(whole).left(1024));
                                      fs::remove(whole);
                                  }}),
    [](const ::testing::TestParamInfo<RefusedFile>& info) { return std::string(info.param.label); });

TEST_F(RestoreCommandTest, WithNothingSelectedItStillAsksThenReportsAndChangesNothing) {
    fs::copy_file(organizer.databasePath(), backups() / "saved.mdb");
    store::appendRecords(organizer.databasePath(), store::Table::Phone,
                         testing_support::records("FName", {"Cy"}));
    const QByteArray database = bytesOf(organizer.databasePath());
    BackupWindow shown;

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
    recorder->answers = {ui::ResultCancel};
    BackupWindow shown;

    shown.restore(backups(), QStringLiteral("saved.mdb"));

    ASSERT_EQ(recorder->messages.size(), 1u);
    expectOnlyTheQuestion();
    EXPECT_EQ(bytesOf(organizer.databasePath()), database);
    EXPECT_EQ(entriesOf(organizer.dir()), (QStringList{"Kestrova.mdb", "backups"}));
}

TEST_F(RestoreCommandTest, ABackupFileRemovedAfterItWasListedIsReported) {
    fs::copy_file(organizer.databasePath(), backups() / "saved.mdb");
    const QByteArray database = bytesOf(organizer.databasePath());
    BackupWindow shown;
    QTest::mouseClick(shown.option2(), Qt::LeftButton);
    shown.dir1()->setPath(qpath(backups()));
    shown.file1()->setCurrentItem(shown.file1()->item(0));
    fs::remove(backups() / "saved.mdb");

    shown.command1()->click();

    ASSERT_EQ(recorder->messages.size(), 2u);
    EXPECT_EQ(recorder->messages[1].title, ui::kErrorTitle);
    EXPECT_TRUE(recorder->messages[1].prompt.contains(qpath(backups() / "saved.mdb")));
    EXPECT_EQ(bytesOf(organizer.databasePath()), database);
    EXPECT_EQ(entriesOf(organizer.dir()), (QStringList{"Kestrova.mdb", "backups"}));
}

} // namespace
