// The organizer's small files in the user's cache (the checked-files list, the last backup folder) are
// read only when they are regular files of a sensible size: a FIFO, a link to an endless device or an
// oversized file reads as empty at once, and is replaced, never written through.
#include "store/IntegrityCheck.h"
#include "store/LastBackupFolder.h"
#include "support/OwnCacheFolder.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

const fs::path kDatabase = "/home/ann/Kestrova/Kestrova.mdb";
const store::FileStamp kStamp{4096, 1700000000000000000, 7};

std::string entryLine() {
    return std::to_string(kStamp.size) + " " + std::to_string(kStamp.modified) + " " +
           std::to_string(kStamp.changeCounter) + " " + kDatabase.string() + "\n";
}

struct Tampering {
    const char* name;
    // Puts something in place of the list; none leaves a list that holds the entry.
    std::function<void(const fs::path& list)> make;
    bool trusted;
};

void PrintTo(const Tampering& tampering, std::ostream* out) {
    *out << tampering.name;
}

class TamperedCacheTest : public ::testing::TestWithParam<Tampering> {
protected:
    fs::path list() const { return fs::path(temp.path().toStdString()) / "kestrova" / "checked-files"; }
    QTemporaryDir temp;
};

// A hang here is the fault: ctest's time limit fails the test.
TEST_P(TamperedCacheTest, ReadsAsEmptyAtOnceAndIsReplacedNotWrittenThrough) {
    fs::create_directories(list().parent_path());
    GetParam().make(list());
    const fs::file_type before = fs::symlink_status(list()).type();
    store::CheckedFiles checked(list());

    EXPECT_EQ(checked.holds(kDatabase, kStamp), GetParam().trusted);

    const fs::path other = "/home/ann/Elsewhere/Kestrova.mdb";
    ASSERT_TRUE(checked.remember(other, kStamp));
    EXPECT_TRUE(checked.holds(other, kStamp));
    EXPECT_EQ(checked.holds(kDatabase, kStamp), GetParam().trusted);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(list())));
    if (before == fs::file_type::symlink) {
        // The device it led to is still a device.
        EXPECT_TRUE(fs::is_character_file("/dev/zero"));
        EXPECT_TRUE(fs::is_character_file("/dev/urandom"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, TamperedCacheTest,
    ::testing::Values(
        Tampering{"RegularList", [](const fs::path& list) { std::ofstream(list) << entryLine(); }, true},
        Tampering{"Fifo", [](const fs::path& list) { ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0); }, false},
        Tampering{"LinkToDevZero", [](const fs::path& list) { fs::create_symlink("/dev/zero", list); },
                  false},
        Tampering{"LinkToDevUrandom", [](const fs::path& list) { fs::create_symlink("/dev/urandom", list); },
                  false},
        Tampering{"OversizedList",
                  [](const fs::path& list) {
                      std::ofstream out(list);
                      out << entryLine();
                      for (int i = 0; i < 4000; ++i)
                          out << "1 2 3 /home/ann/many/files/" << std::string(60, 'x') << i << "\n";
                  },
                  false}),
    [](const ::testing::TestParamInfo<Tampering>& info) { return std::string(info.param.name); });

TEST(LastBackupFolder, IsRememberedInTheCacheAndATamperedMemoryReadsAsNone) {
    const testing_support::OwnCacheFolder cache;
    EXPECT_EQ(store::lastBackupFolder(), std::nullopt);
    ASSERT_TRUE(store::rememberLastBackupFolder("/media/ann/stick/backups"));
    EXPECT_EQ(store::lastBackupFolder(), fs::path("/media/ann/stick/backups"));

    const fs::path memory = cache.path() / "kestrova" / "backup-folder";
    fs::remove(memory);
    ASSERT_EQ(::mkfifo(memory.c_str(), 0600), 0);
    EXPECT_EQ(store::lastBackupFolder(), std::nullopt);
    fs::remove(memory);
    fs::create_symlink("/dev/zero", memory);
    EXPECT_EQ(store::lastBackupFolder(), std::nullopt);
    ASSERT_TRUE(store::rememberLastBackupFolder("/media/ann/other"));
    EXPECT_EQ(store::lastBackupFolder(), fs::path("/media/ann/other"));
    EXPECT_TRUE(fs::is_character_file("/dev/zero"));
}

} // namespace
