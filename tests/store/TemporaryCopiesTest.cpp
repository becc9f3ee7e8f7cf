// The temporary copies a stopped copy leaves behind: removed at a later start, only ours, only old ones.
#include "store/TemporaryCopies.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace fs = std::filesystem;

namespace {

enum class Kind { File, Folder, LinkToAFile };

struct Leftover {
    const char* name;
    Kind kind;
    bool old;
    bool removed;
};

void writeFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

TEST(RemoveStaleCopies, RemovesOnlyOurOldCopiesAndTheirSQLiteFiles) {
    QTemporaryDir temp;
    const fs::path folder = temp.path().toStdString();
    const fs::path elsewhere = folder / "keep" / "important.mdb";
    fs::create_directory(folder / "keep");
    writeFile(elsewhere, "the user's data");
    const Leftover leftovers[] = {
        {".kestrova-copy-a1B2c3", Kind::File, true, true},
        {".kestrova-copy-a1B2c3-journal", Kind::File, true, true},
        {".kestrova-copy-a1B2c3-wal", Kind::File, true, true},
        {".kestrova-copy-a1B2c3-shm", Kind::File, true, true},
        {".kestrova-copy-Snap01", Kind::Folder, true, true},
        // Being made right now by another running organizer.
        {".kestrova-copy-Young1", Kind::File, false, false},
        {".kestrova-copy-Young2", Kind::Folder, false, false},
        // Not ours.
        {".kestrova-copy-Link01", Kind::LinkToAFile, true, false},
        {".kestrova-copy-abc12", Kind::File, true, false},
        {".kestrova-copy-abc1234", Kind::File, true, false},
        {".kestrova-copy-abc-12", Kind::File, true, false},
        {".kestrova-copy-a1B2c3.bak", Kind::File, true, false},
        {"kestrova-copy-a1B2c3", Kind::File, true, false},
        {"Kestrova.mdb", Kind::File, true, false},
        {"Kestrova.mdb-journal", Kind::File, true, false},
        {"backup.mdb", Kind::File, true, false},
    };
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
    std::set<std::string> expected = {"keep"};
    for (const Leftover& leftover : leftovers) {
        const fs::path path = folder / leftover.name;
        if (leftover.kind == Kind::File) {
            writeFile(path, "bytes");
        } else if (leftover.kind == Kind::Folder) {
            fs::create_directory(path);
            writeFile(path / "snapshot.mdb", "bytes");
        } else {
            fs::create_symlink(elsewhere, path);
        }
        if (leftover.old && leftover.kind != Kind::LinkToAFile)
            fs::last_write_time(path, longAgo);
        if (!leftover.removed)
            expected.insert(leftover.name);
    }
    fs::last_write_time(elsewhere, longAgo);

    EXPECT_EQ(store::removeStaleCopies(folder, std::chrono::minutes(15)), 5);

    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, expected);
    std::ifstream kept(elsewhere);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the user's data");
}

TEST(RemoveStaleCopies, AFolderThatCannotBeListedRemovesNothing) {
    EXPECT_EQ(store::removeStaleCopies("/nonexistent/kestrova/folder"), 0);
}

} // namespace
