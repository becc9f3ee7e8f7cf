/*
 * Checks replaceWithCopy, which puts a complete copy of one file in the place of another and
 * returns an empty string on success or a message on failure. The tests work in a temporary
 * directory of their own and call it with full paths; an optional callback gets to see the
 * finished copy and can refuse it before the target is touched. Besides the copied bytes they
 * compare directory listings, since neither a success nor a failure may leave a temporary file.
 * The last test covers copies that an earlier process left behind.
 */
#include "backup/WholeFileCopy.h"

#include "BackupTestSupport.h"
#include "support/LeftCopies.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;
using backup::replaceWithCopy;
using backup_test::bytesOf;
using backup_test::entriesOf;
using backup_test::qpath;
using backup_test::writeBytes;

namespace {

class WholeFileCopyTest : public ::testing::Test {
protected:
    fs::path dir() const { return fs::path(temp.path().toStdString()); }
    // Turns a bare name into the full path as a QString, the form in which replaceWithCopy takes
    // both arguments.
    QString at(const char* name) const { return qpath(dir() / name); }

    // QTemporaryDir deletes the directory with its content when the fixture is destroyed, so the
    // tests share no files.
    QTemporaryDir temp;
};

// Random content makes a lost, repeated or swapped block show up in a comparison, which a uniform
// filling would hide.
QByteArray randomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>(QRandomGenerator::global()->bounded(256));
    return bytes;
}

TEST_F(WholeFileCopyTest, CopiesEveryByteOfAFileLargerThanOneBufferToANewFile) {
    // 3,145,745 bytes. The odd 17 at the end keeps the size from being a multiple of a
    // power-of-two buffer, so the last block is a partial one.
    const QByteArray content = randomBytes(3 * 1024 * 1024 + 17);
    writeBytes(dir() / "source.bin", content);

    EXPECT_EQ(replaceWithCopy(at("source.bin"), at("copy.mdb")), QString());

    EXPECT_EQ(bytesOf(dir() / "copy.mdb"), content);
    EXPECT_EQ(entriesOf(dir()), (QStringList{"copy.mdb", "source.bin"}));
    // There was no earlier file to take permissions from, so the new one must at least let its
    // owner read and write it.
    const fs::perms perms = fs::status(dir() / "copy.mdb").permissions();
    EXPECT_NE(perms & fs::perms::owner_write, fs::perms::none);
    EXPECT_NE(perms & fs::perms::owner_read, fs::perms::none);
}

TEST_F(WholeFileCopyTest, ReplacesAnExistingFileAndKeepsItsPermissions) {
    writeBytes(dir() / "source.bin", "new content");
    // 43 bytes are replaced by 11. Writing over the old file without cutting it would leave 32 old
    // bytes at the end.
    writeBytes(dir() / "target.mdb", "old content that is longer than the new one");
    // Mode 0640 differs from both 0600, usual for temporary files, and 0644, usual for new files,
    // so it can only match below if it was carried over.
    fs::permissions(dir() / "target.mdb",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    EXPECT_EQ(replaceWithCopy(at("source.bin"), at("target.mdb")), QString());

    EXPECT_EQ(bytesOf(dir() / "target.mdb"), QByteArray("new content"));
    EXPECT_EQ(fs::status(dir() / "target.mdb").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entriesOf(dir()), (QStringList{"source.bin", "target.mdb"}));
}

TEST_F(WholeFileCopyTest, ReplacesASymbolicLinkItselfAndNeverWritesWhereItPoints) {
    writeBytes(dir() / "source.bin", "new content");
    writeBytes(dir() / "elsewhere.bin", "must stay");
    // Opening the target for writing would follow this link and overwrite elsewhere.bin; putting a
    // new file in its place affects the link alone.
    fs::create_symlink(dir() / "elsewhere.bin", dir() / "target.mdb");

    EXPECT_EQ(replaceWithCopy(at("source.bin"), at("target.mdb")), QString());

    // is_symlink looks at the entry itself, so this fails if the link survived, even one that
    // leads to the right content.
    EXPECT_FALSE(fs::is_symlink(dir() / "target.mdb"));
    EXPECT_EQ(bytesOf(dir() / "target.mdb"), QByteArray("new content"));
    EXPECT_EQ(bytesOf(dir() / "elsewhere.bin"), QByteArray("must stay"));
}

TEST_F(WholeFileCopyTest, ARefusedCopyLeavesTheTargetAndNoTemporaryFile) {
    writeBytes(dir() / "source.bin", "candidate");
    writeBytes(dir() / "target.mdb", "original");
    QString checkedPath;
    QByteArray checkedBytes;

    // The third argument is called with the path of the copy, and a non-empty return value refuses
    // it. That text comes back unchanged as the result of replaceWithCopy.
    const QString problem = replaceWithCopy(at("source.bin"), at("target.mdb"), [&](const QString& copy) {
        checkedPath = copy;
        // The bytes must be read inside the callback, because the refused copy is gone once
        // replaceWithCopy returns.
        checkedBytes = bytesOf(copy.toStdString());
        return QStringLiteral("refused");
    });

    EXPECT_EQ(problem, QStringLiteral("refused"));
    // The check saw the finished copy, beside the target.
    EXPECT_EQ(fs::path(checkedPath.toStdString()).parent_path(), dir());
    EXPECT_EQ(checkedBytes, QByteArray("candidate"));
    EXPECT_EQ(bytesOf(dir() / "target.mdb"), QByteArray("original"));
    EXPECT_EQ(entriesOf(dir()), (QStringList{"source.bin", "target.mdb"}));
}

// One way in which copying fails, with the files that bring it about and what the message must
// say.
struct FailureCase {
    const char* label;
    // Prepares the directory; returns the source and target names.
    std::function<std::pair<QString, QString>(const fs::path& dir)> arrange;
    // Text the message must hold besides the file's name.
    const char* problem;
    // The file the message names: "source" or "target".
    bool namesSource;
};

// Lets GoogleTest show the label where it would otherwise print the bytes of the struct.
void PrintTo(const FailureCase& failure, std::ostream* out) {
    *out << failure.label;
}

class WholeFileCopyFailureTest : public WholeFileCopyTest,
                                 public ::testing::WithParamInterface<FailureCase> {};

TEST_P(WholeFileCopyFailureTest, IsReportedWithTheFileNameAndChangesNothing) {
    // The returned names are relative to dir(). Arranging comes before the snapshot, so the files
    // it creates count as the state to be kept.
    const auto [source, target] = GetParam().arrange(dir());
    const QStringList before = entriesOf(dir());
    std::map<QString, QByteArray> contents;
    // Folders appear in the listing but have no bytes to read, so just the content of regular
    // files is recorded.
    for (const QString& name : before)
        if (fs::is_regular_file(dir() / name.toStdString()))
            contents[name] = bytesOf(dir() / name.toStdString());

    // The temporary byte arrays live until the end of the full expression, so the pointers stay
    // valid while at() builds the paths.
    const QString problem = replaceWithCopy(at(source.toUtf8().constData()), at(target.toUtf8().constData()));

    EXPECT_TRUE(problem.contains(at((GetParam().namesSource ? source : target).toUtf8().constData())))
        << problem.toStdString();
    // Case is ignored, so the words may also open a sentence.
    EXPECT_TRUE(problem.contains(QString::fromUtf8(GetParam().problem), Qt::CaseInsensitive))
        << problem.toStdString();
    // Shows that no target was created and no temporary copy was left.
    EXPECT_EQ(entriesOf(dir()), before);
    for (const auto& [name, bytes] : contents)
        EXPECT_EQ(bytesOf(dir() / name.toStdString()), bytes) << name.toStdString();
}

// Each entry gives its label, its arrangement, the expected words and whether the message names
// the source (true) or the target (false).
INSTANTIATE_TEST_SUITE_P(
    Cases, WholeFileCopyFailureTest,
    ::testing::Values(FailureCase{"MissingSource",
                                  [](const fs::path&) {
                                      // Creates nothing, so the directory has to be as empty
                                      // afterwards as it was before.
                                      return std::pair{QString("absent.bin"), QString("target.mdb")};
                                  },
                                  "does not exist", true},
                      FailureCase{"SourceIsAFolder",
                                  [](const fs::path& dir) {
                                      fs::create_directory(dir / "folder.bin");
                                      return std::pair{QString("folder.bin"), QString("target.mdb")};
                                  },
                                  "cannot be copied", true},
                      FailureCase{"WriteProtectedTarget",
                                  [](const fs::path& dir) {
                                      writeBytes(dir / "source.bin", "new");
                                      writeBytes(dir / "target.mdb", "protected");
                                      // Renaming a file over this one needs write permission for
                                      // the folder only, so the system would not object. The
                                      // refusal has to come from a look at the target's own
                                      // permissions.
                                      fs::permissions(dir / "target.mdb",
                                                      fs::perms::owner_read | fs::perms::group_read);
                                      return std::pair{QString("source.bin"), QString("target.mdb")};
                                  },
                                  "read-only", false},
                      FailureCase{"TargetIsAFolder",
                                  [](const fs::path& dir) {
                                      writeBytes(dir / "source.bin", "new");
                                      // A folder under the target's name cannot be replaced by a
                                      // file, and it must still be there afterwards.
                                      fs::create_directory(dir / "target.mdb");
                                      return std::pair{QString("source.bin"), QString("target.mdb")};
                                  },
                                  "cannot be written", false},
                      FailureCase{"TargetFolderIsAFile",
                                  [](const fs::path& dir) {
                                      writeBytes(dir / "source.bin", "new");
                                      writeBytes(dir / "plain", "a file, not a folder");
                                      // "plain" is a regular file, so no path can exist below it
                                      // and there is no place for a copy beside the target.
                                      return std::pair{QString("source.bin"), QString("plain/target.mdb")};
                                  },
                                  "cannot be written", false}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.label); });

} // namespace

namespace {

TEST_F(WholeFileCopyTest, ACopyAKillLeftInTheTargetFolderGoesFirstAndNothingElseIsTouched) {
    writeBytes(dir() / "source.bin", "the entries");
    writeBytes(dir() / "notes.txt", "the user's notes");
    // Begins like a temporary copy but does not have the complete form of such a name, so a
    // clean-up going by the prefix alone would wrongly delete it.
    writeBytes(dir() / ".kestrova-copy-mine", "not named as the organizer names its copies");
    // Made without the id of a running process, so it counts as abandoned and has to go.
    const fs::path leftByAKill = testing_support::leaveTemporaryCopy(dir(), std::string(1024 * 1024, 'x'));
    // Carries the id of this test process, which is alive, so it counts as a copy in progress and
    // must stay.
    const fs::path beingMade = testing_support::leaveTemporaryCopy(dir(), "still being written", ::getpid());

    EXPECT_EQ(replaceWithCopy(at("source.bin"), at("monday.mdb")), QString());

    EXPECT_FALSE(fs::exists(leftByAKill));
    EXPECT_EQ(bytesOf(beingMade), QByteArray("still being written"));
    EXPECT_EQ(bytesOf(dir() / "monday.mdb"), QByteArray("the entries"));
    // The name of the kept copy is not known in advance, and neither is its place in the listing,
    // so both lists are sorted before they are compared.
    QStringList left = entriesOf(dir());
    left.sort();
    QStringList expected{".kestrova-copy-mine", QString::fromStdString(beingMade.filename().string()),
                         "monday.mdb", "notes.txt", "source.bin"};
    expected.sort();
    EXPECT_EQ(left, expected);
    EXPECT_EQ(bytesOf(dir() / "notes.txt"), QByteArray("the user's notes"));
}

} // namespace
