// The temporary copies a stopped copy leaves behind: removed at a later start, only ours, only those no
// running organizer is making.
#include "store/TemporaryCopies.h"

#include "support/LeftCopies.h"

#include <QTemporaryDir>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

enum class Kind { File, Folder, LinkToAFile };

// One entry to put in the folder: old sets its age back past the limit, and removed says whether
// the cleaning must take it. An entry not to be removed goes into the expected names.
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
    // The file the symbolic link leads to. It lies in a subfolder, so a changed text would show
    // that the link had been followed.
    const fs::path elsewhere = folder / "keep" / "important.mdb";
    fs::create_directory(folder / "keep");
    writeFile(elsewhere, "the user's data");
    // The names differ from a valid one in a single point each: five or seven characters instead
    // of six after the prefix, a hyphen among them, a foreign suffix, or no leading dot.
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
    // Two hours is well past the 15 minutes passed below; entries that are not old keep the time
    // of their making, a moment ago.
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
    std::set<std::string> expected = {"keep"};
    for (const Leftover& leftover : leftovers) {
        const fs::path path = folder / leftover.name;
        if (leftover.kind == Kind::File) {
            writeFile(path, "bytes");
        } else if (leftover.kind == Kind::Folder) {
            fs::create_directory(path);
            // Writing into the folder renews its modification time, so this has to come before the
            // time is set back below.
            writeFile(path / "snapshot.mdb", "bytes");
        } else {
            fs::create_symlink(elsewhere, path);
        }
        // last_write_time follows a symbolic link and would change the file it leads to, so links
        // are left out here and that file gets its old time after the loop.
        if (leftover.old && leftover.kind != Kind::LinkToAFile)
            fs::last_write_time(path, longAgo);
        if (!leftover.removed)
            expected.insert(leftover.name);
    }
    fs::last_write_time(elsewhere, longAgo);

    // The four files named after a1B2c3 and the folder Snap01 make 5; the snapshot inside the
    // folder is not counted separately.
    EXPECT_EQ(store::removeStaleCopies(folder, std::chrono::minutes(15)), 5);

    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, expected);
    std::ifstream kept(elsewhere);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the user's data");
}

// A missing folder gives a count of 0 and no exception.
TEST(RemoveStaleCopies, AFolderThatCannotBeListedRemovesNothing) {
    EXPECT_EQ(store::removeStaleCopies("/nonexistent/kestrova/folder"), 0);
}

} // namespace

namespace {

// A set, because directory_iterator gives the names in no particular order. It does not descend,
// so a folder counts as one name.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Builds a name that carries its maker's process id: maker 4321 and rest "a1B2c3" give the prefix
// followed by "4321-a1B2c3".
std::string copyName(long maker, const std::string& rest) {
    return std::string(store::kTemporaryCopyPrefix) + std::to_string(maker) + "-" + rest;
}

TEST(RemoveStaleCopies, ACopyWhoseMakerEndedGoesAtOnceAndOneOfARunningProcessStays) {
    QTemporaryDir temp;
    const fs::path folder = temp.path().toStdString();
    // The ended process stands for an organizer that was stopped while copying; the test's own
    // process stands for one still at work.
    const long ended = testing_support::endedProcessId();
    const long running = ::getpid();
    const std::string endedCopy = copyName(ended, "a1B2c3");
    writeFile(folder / endedCopy, "cut off");
    writeFile(folder / (endedCopy + "-journal"), "cut off");
    fs::create_directory(folder / copyName(ended, "Snap01"));
    writeFile(folder / copyName(ended, "Snap01") / "snapshot.mdb", "cut off");
    // Made long ago, but its maker still runs: a slow copy to a slow disk.
    const std::string runningCopy = copyName(running, "Slow01");
    writeFile(folder / runningCopy, "being written");
    fs::last_write_time(folder / runningCopy, fs::file_time_type::clock::now() - std::chrono::hours(5));
    writeFile(folder / "Kestrova.mdb", "the user's data");
    writeFile(folder / (std::to_string(ended) + "-a1B2c3"), "the user's data");

    // The copy, its journal and the folder make 3. All were written just now, so it is the ended
    // maker that decides here and not the age.
    EXPECT_EQ(store::removeStaleCopies(folder), 3);

    // The name made of the process id and "-a1B2c3" stays although that process has ended, because
    // it lacks the prefix.
    EXPECT_EQ(namesIn(folder),
              (std::set<std::string>{runningCopy, "Kestrova.mdb", std::to_string(ended) + "-a1B2c3"}));
}

TEST(RemoveStaleCopies, ACopyMarkedInUseStaysWhateverItsAgeOrMaker) {
    QTemporaryDir temp;
    const fs::path folder = temp.path().toStdString();
    // This name carries no maker, so its age decides and it is set back five hours below. The
    // other names an ended maker and needs no old time. Without the marks both would go.
    const fs::path oldKind = folder / ".kestrova-copy-Mark01";
    const fs::path ofAnEndedMaker = folder / copyName(testing_support::endedProcessId(), "Mark02");
    writeFile(oldKind, "bytes");
    writeFile(ofAnEndedMaker, "bytes");
    fs::last_write_time(oldKind, fs::file_time_type::clock::now() - std::chrono::hours(5));
    // As another organizer on a shared folder would hold them while writing.
    const int first = ::open(oldKind.c_str(), O_RDONLY | O_CLOEXEC);
    const int second = ::open(ofAnEndedMaker.c_str(), O_RDONLY | O_CLOEXEC);
    // The mark belongs to the open descriptor, and one opened for reading is enough. Both
    // descriptors must stay open until the first cleaning has been checked.
    ASSERT_TRUE(store::markInUse(first));
    ASSERT_TRUE(store::markInUse(second));

    EXPECT_EQ(store::removeStaleCopies(folder), 0);
    EXPECT_TRUE(fs::exists(oldKind));
    EXPECT_TRUE(fs::exists(ofAnEndedMaker));

    ::close(first);
    ::close(second);
    // Closing the descriptors gave up the marks, so the same call now removes both files. This
    // also shows that the marks alone had kept them.
    EXPECT_EQ(store::removeStaleCopies(folder), 2);
    EXPECT_TRUE(namesIn(folder).empty());
}

TEST(TemporaryCopyNames, TheNewPatternNamesThisProcessAndIsRecognised) {
    std::string name = store::temporaryCopyPattern();
    // The last six characters of the pattern are placeholders; filling them gives a name as a
    // finished copy would have it.
    name.replace(name.size() - 6, 6, "q1W2e3");
    EXPECT_TRUE(store::isTemporaryCopyName(name));
    EXPECT_TRUE(store::isTemporaryCopyName(name + "-journal"));
    EXPECT_EQ(store::temporaryCopyMaker(name), ::getpid());
    // The digits are the six characters of a name without a maker, followed by SQLite's
    // "-journal". Read as process id 123456 they would tie the file to an unrelated process.
    EXPECT_EQ(store::temporaryCopyMaker(".kestrova-copy-123456-journal"), std::nullopt);
    EXPECT_TRUE(store::isTemporaryCopyName(".kestrova-copy-123456-journal"));
}

} // namespace
