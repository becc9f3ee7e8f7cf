/*
 * Finds, opens and checks organizer database files in temporary folders, so each test can spoil or
 * replace its file freely. Opening yields either a connection or a problem text, and the tests
 * look at both: a good file must leave the problem empty, a bad one must give a null connection
 * and a sentence about the file. The parameterized cases share one test body and differ only in
 * how they spoil a prepared file. The last tests hold the field catalogue against the columns of a
 * freshly made file.
 */
#include "store/Database.h"

#include "store/DatabaseCopy.h"
#include "store/Fields.h"
#include "support/FileBytes.h"
#include "support/TempOrganizer.h"

#include <SQLiteCpp/Database.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using testing_support::TempOrganizer;
namespace fs = std::filesystem;
using testing_support::fileBytes;
using testing_support::writeFileBytes;

namespace {

// The folder fills up step by step: with no file the default spelling is returned, so the caller
// still has a path to name; then a file in other letter case is found; then the exact spelling
// wins over it. The last step needs a file system that tells letter case apart, as both files must
// exist side by side.
TEST(ResolveDatabasePath, FindsTheFileWhateverTheLetterCase) {
    TempOrganizer folder{TempOrganizer::Empty{}};
    EXPECT_EQ(store::resolveDatabasePath(folder.dir()), folder.dir() / "Kestrova.mdb");
    writeFileBytes(folder.dir() / "KESTROVA.MDB", "");
    EXPECT_EQ(store::resolveDatabasePath(folder.dir()), folder.dir() / "KESTROVA.MDB");
    writeFileBytes(folder.dir() / "Kestrova.mdb", "");
    EXPECT_EQ(store::resolveDatabasePath(folder.dir()), folder.dir() / "Kestrova.mdb");
}

TEST(OpenOrganizerDatabase, OpensAPreparedFileFromAnyLetterCase) {
    TempOrganizer organizer;
    fs::rename(organizer.databasePath(), organizer.dir() / "kestrova.MDB");
    auto opened = store::openOrganizerDatabase(organizer.dir());
    ASSERT_TRUE(opened.problem.empty()) << opened.problem;
    // The connection keeps the spelling found on disk, not the default one.
    EXPECT_EQ(opened.connection->path(), organizer.dir() / "kestrova.MDB");
}

TEST(OpenOrganizerDatabase, MatchesTableAndFieldNamesWithoutLetterCase) {
    TempOrganizer folder{TempOrganizer::Empty{}};
    {
        // The inner block closes this connection before the organizer opens the same file.
        SQLite::Database db((folder.dir() / "Kestrova.mdb").string(),
                            SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        for (store::Table table : store::kAllTables) {
            std::string fields;
            for (const auto& field : store::tableFields(table)) {
                std::string name = field;
                // The cast to unsigned char is needed because tolower is undefined for negative
                // values other than EOF.
                for (char& c : name)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                // The first field gets no comma, so two fields give "fname" TEXT, "lname" TEXT.
                // The quotes keep a name from being read as an SQL keyword.
                fields += (fields.empty() ? "\"" : ", \"") + name + "\" TEXT";
            }
            db.exec("CREATE TABLE \"" + std::string(store::tableName(table)) + "\" (" + fields + ")");
        }
    }
    auto opened = store::openOrganizerDatabase(folder.dir());
    ASSERT_TRUE(opened.problem.empty()) << opened.problem;
    // Columns are listed as the file spells them, while the lookup by name in the next check
    // ignores case. Indexes count from 0, so 4 is the fifth column.
    EXPECT_EQ(opened.connection->columns(store::Table::Phone).at(0), "fname");
    EXPECT_EQ(opened.connection->fieldIndex(store::Table::Planner, "WITHWHO"), 4);
}

// One way to spoil a file: make receives the path of a valid organizer file and changes it in
// place, and problem is a fragment the reported sentence must contain.
struct BadFile {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* problem;
};

class BadDatabaseFile : public ::testing::TestWithParam<BadFile> {};

// The state of the file is recorded after make has run and compared after the failed opening, so a
// repair or a rewrite during opening would show.
TEST_P(BadDatabaseFile, IsReportedByNameAndLeftUnchanged) {
    TempOrganizer organizer;
    const fs::path file = organizer.databasePath();
    GetParam().make(file);
    // The Missing case leaves no file to read, so bytes are taken and compared only where one
    // exists.
    const bool exists = fs::exists(file);
    const std::string before = exists ? fileBytes(file) : std::string();
    auto opened = store::openOrganizerDatabase(organizer.dir());
    EXPECT_EQ(opened.connection, nullptr);
    EXPECT_NE(opened.problem.find(file.string()), std::string::npos) << opened.problem;
    EXPECT_NE(opened.problem.find(GetParam().problem), std::string::npos) << opened.problem;
    // For the Missing case this means that opening must not create the file.
    EXPECT_EQ(fs::exists(file), exists);
    if (exists)
        EXPECT_EQ(fileBytes(file), before);
    // SQLite names its rollback journal after the database with "-journal" added; one left here
    // would mean that a write had been started.
    EXPECT_FALSE(fs::exists(fs::path(file.string() + "-journal")));
}

// A name the system cannot even look at is reported in the system's words, not as missing.
TEST(DatabaseFileBehindALoopOfLinks, IsReportedInTheSystemsWords) {
    TempOrganizer organizer;
    const fs::path file = organizer.databasePath();
    const fs::path other = organizer.dir() / "other.mdb";
    fs::remove(file);
    // The two links point at each other, so following either name never reaches a file and the
    // system gives up with its own error.
    fs::create_symlink(other, file);
    fs::create_symlink(file, other);
    EXPECT_EQ(store::openOrganizerDatabase(organizer.dir()).problem,
              store::problemSentence(file, "too many levels of symbolic links"));
    EXPECT_EQ(store::checkOrganizerFile(file), "too many levels of symbolic links");
    // copyDatabase returns a value only to report a failure, so a value is what this test wants.
    const auto copied = store::copyDatabase(file, organizer.dir() / "copy.mdb");
    ASSERT_TRUE(copied.has_value());
    EXPECT_EQ(copied->reason, "too many levels of symbolic links");
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, BadDatabaseFile,
    ::testing::Values(BadFile{"Missing", [](const fs::path& file) { fs::remove(file); }, "does not exist"},
                      BadFile{"RandomBytes",
                              [](const fs::path& file) {
                                  std::string noise;
                                  // The bytes are the same on every run: 13, then 7932 % 256 =
                                  // 252, and so on. The first one already differs from the "S"
                                  // that begins an SQLite header.
                                  for (int i = 0; i < 8192; ++i)
                                      noise += static_cast<char>((i * 7919 + 13) % 256);
                                  writeFileBytes(file, noise);
                              },
                              "not an organizer database"},
                      BadFile{"Truncated",
                              [](const fs::path& file) {
                                  // 400 entries of 500 characters make about 200,000 bytes, so
                                  // cutting the file in half loses pages of records while the
                                  // header at the start stays valid.
                                  store::appendRecords(
                                      file, store::Table::Journal,
                                      std::vector<store::Record>(400, {{"Entry", std::string(500, 'x')}}));
                                  fs::resize_file(file, fs::file_size(file) / 2);
                              },
                              "damaged"},
                      BadFile{"OtherProgramsDatabase",
                              [](const fs::path& file) {
                                  // The prepared file has to go first, or the new table would
                                  // merely join the organizer's own and nothing would be missing.
                                  fs::remove(file);
                                  SQLite::Database db(file.string(),
                                                      SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
                                  db.exec("CREATE TABLE songs (title TEXT)");
                              },
                              "the table Phone is missing"},
                      BadFile{"MissingField",
                              [](const fs::path& file) {
                                  SQLite::Database db(file.string(), SQLite::OPEN_READWRITE);
                                  db.exec("ALTER TABLE Planner DROP COLUMN WithWho");
                              },
                              "the field WithWho of the table Planner is missing"},
                      BadFile{"ReadOnly",
                              [](const fs::path& file) {
                                  // permissions() replaces the whole set by default, so naming
                                  // only the read bits takes the write bits away.
                                  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read |
                                                            fs::perms::others_read);
                              },
                              "read-only"}),
    [](const auto& info) { return info.param.name; });

TEST(OpenOrganizerDatabase, ReportsAFileLockedByAnotherConnection) {
    TempOrganizer organizer;
    SQLite::Database other(organizer.databasePath().string(), SQLite::OPEN_READWRITE);
    // EXCLUSIVE takes the lock at once, without waiting for a first write. The result is already
    // in hand when the rollback lets the file go.
    other.exec("BEGIN EXCLUSIVE");
    auto opened = store::openOrganizerDatabase(organizer.dir());
    other.exec("ROLLBACK");
    EXPECT_EQ(opened.connection, nullptr);
    EXPECT_NE(opened.problem.find("locked"), std::string::npos) << opened.problem;
}

// The check answers with a text: empty means accepted, anything else is the reason for refusing. A
// file that is not there is refused the same way.
TEST(CheckOrganizerFile, AcceptsAnOrganizerDatabaseAndRefusesOthers) {
    TempOrganizer organizer;
    EXPECT_EQ(store::checkOrganizerFile(organizer.databasePath()), "");
    const fs::path text = organizer.dir() / "notes.txt";
    writeFileBytes(text, "just some text that is long enough to not be a database header at all.......");
    EXPECT_NE(store::checkOrganizerFile(text), "");
    EXPECT_NE(store::checkOrganizerFile(organizer.dir() / "absent.mdb"), "");
}

} // namespace

// The catalogue of the modules' fields is what every part of the organizer reads and writes by; a file the
// organizer makes must hold exactly those columns, in that order, before the print mark.
TEST(FieldCatalogue, NamesTheColumnsOfTheFilesTheOrganizerMakes) {
    TempOrganizer organizer;
    auto opened = store::openOrganizerDatabase(organizer.dir());
    ASSERT_TRUE(opened.problem.empty()) << opened.problem;
    for (store::Table table : store::kModuleTables) {
        SCOPED_TRACE(std::string(store::tableName(table)));
        std::vector<std::string> expected;
        for (const store::FieldInfo& field : store::moduleFields(table)) {
            expected.emplace_back(field.name);
            EXPECT_EQ(field.table, table);
            // The lookup by name must lead back to the same field, and the next check ties the
            // field's index to its column in the file.
            EXPECT_EQ(store::fieldNamed(table, field.name), field.field);
            EXPECT_EQ(opened.connection->fieldIndex(table, std::string(field.name)),
                      store::fieldIndex(field.field));
            // A text too long for its field is kept whole in a notes field of the same record.
            EXPECT_EQ(store::fieldInfo(field.notes).table, table);
            EXPECT_TRUE(store::fieldInfo(field.notes).isNotes());
        }
        // The print mark is a column of the file but not a catalogue field, so it is added by
        // hand. Comparing the whole lists then catches a missing, extra or misplaced column.
        expected.emplace_back("printflag");
        EXPECT_EQ(opened.connection->columns(table), expected);
    }
}

// Two modules have a field called Date, so the table decides which one is meant. A name from
// another module, the print mark and a table outside the modules all give nullopt.
TEST(FieldCatalogue, FindsANameInItsOwnModuleOnly) {
    EXPECT_EQ(store::fieldNamed(store::Table::Planner, "withwho"), store::Field::WithWho);
    EXPECT_EQ(store::fieldNamed(store::Table::Journal, "DATE"), store::Field::JournalDate);
    EXPECT_EQ(store::fieldNamed(store::Table::Planner, "Date"), store::Field::PlannerDate);
    EXPECT_EQ(store::fieldNamed(store::Table::Journal, "Event"), std::nullopt);
    EXPECT_EQ(store::fieldNamed(store::Table::Phone, "printflag"), std::nullopt);
    EXPECT_EQ(store::fieldNamed(store::Table::Config, "Custom"), std::nullopt);
}
