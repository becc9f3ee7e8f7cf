// When the system refuses a file, the message says what the system said: a loop of links, a full disk,
// no free inodes.
#include "ExchangeTestSupport.h"
#include "exchange/Export.h"
#include "exchange/Import.h"
#include "support/SmallDisk.h"
#include "support/TempOrganizer.h"

#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

using testing_support::TempOrganizer;

// A complete card, so that a refusal comes from the path or the disk and not from the contents.
const std::string kCard = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Ann;;;\r\nEND:VCARD\r\n";

struct ImportCase {
    const char* name;
    // Makes the name to import in the folder; returns it.
    std::function<fs::path(const fs::path& folder)> make;
    // The part of the message between "cannot be imported: " and the final full stop.
    const char* reason;
};

// GoogleTest finds this function through the type's namespace and prints the case by its name;
// otherwise a failure would show the bytes of the struct.
void PrintTo(const ImportCase& importCase, std::ostream* out) {
    *out << importCase.name;
}

class ImportReasonTest : public ::testing::TestWithParam<ImportCase> {};

TEST_P(ImportReasonTest, SaysWhatTheSystemSaidAndAddsNothing) {
    TempOrganizer organizer;
    const fs::path file = GetParam().make(organizer.dir());
    // Comparing the file byte for byte also catches a change that leaves the number of entries as
    // it was. The connection is closed at the end of the inner block, before the second reading.
    const std::string before = exchange_test::fileBytes(organizer.databasePath());
    {
        auto connection = exchange_test::openHere();
        EXPECT_EQ(exchange::importFile(*connection, file).problem,
                  "The file \"" + file.string() + "\" cannot be imported: " + GetParam().reason + ".");
    }
    EXPECT_EQ(exchange_test::fileBytes(organizer.databasePath()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ImportReasonTest,
    ::testing::Values(ImportCase{"LoopOfLinks",
                                 [](const fs::path& folder) {
                                     // A link may be made before its target exists, so the two can
                                     // point at each other. Following either one then never ends,
                                     // and the system gives up with its own error.
                                     fs::create_symlink(folder / "b.vcf", folder / "a.vcf");
                                     fs::create_symlink(folder / "a.vcf", folder / "b.vcf");
                                     return folder / "a.vcf";
                                 },
                                 "it cannot be read (Too many levels of symbolic links)"},
                      ImportCase{"NameThroughAFile",
                                 [](const fs::path& folder) {
                                     // cards.vcf is an ordinary file used here as if it were a
                                     // folder, which the system reports differently from a name
                                     // that is missing.
                                     exchange_test::writeFileBytes(folder / "cards.vcf", kCard);
                                     return folder / "cards.vcf" / "card.vcf";
                                 },
                                 "it cannot be read (Not a directory)"},
                      ImportCase{"Missing", [](const fs::path& folder) { return folder / "gone.vcf"; },
                                 "it does not exist"}),
    [](const ::testing::TestParamInfo<ImportCase>& info) { return std::string(info.param.name); });

std::string exportRefusal(const fs::path& file, const std::string& reason) {
    return "The Journal/Diary cannot be exported to \"" + file.string() + "\": the file cannot be written (" +
           reason + ").";
}

store::NewDatabase aLongDiary() {
    store::NewDatabase content;
    // The first entry alone is 200 KiB, more than three times the 64 KiB disk used below, so the
    // export cannot fit whatever it adds around the text.
    content.journal = testing_support::records("Entry", {std::string(200 * 1024, 'x'), "Snow"});
    return content;
}

TEST(ExportReason, ADeviceThatIsFullSaysSo) {
    TempOrganizer organizer(aLongDiary());
    const fs::path file = organizer.dir() / "diary.csv";
    // Each write to /dev/full fails as on a full disk, so this case needs no mount. The link gives
    // the device an ordinary name ending in .csv.
    fs::create_symlink("/dev/full", file);
    auto connection = exchange_test::openHere();
    EXPECT_EQ(exchange::exportModule(*connection, store::Table::Journal, formats::Format::Csv, file).problem,
              exportRefusal(file, "No space left on device"));
    // An export that fails must not take the device away while clearing up after itself.
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST(ExportReason, AFullDiskSaysSoAndLeavesNothingThere) {
    TempOrganizer organizer(aLongDiary());
    const fs::path disk = organizer.dir() / "disk";
    fs::create_directory(disk);
    const fs::path file = disk / "diary.csv";
    // The lambda's text comes back through the helper, which returns nothing if the disk could not
    // be mounted. The checks therefore stand after the call, where the test can still be skipped.
    const auto said = testing_support::onSmallDisk(disk, {.bytes = 64 * 1024, .inodes = 16}, [&] {
        auto connection = exchange_test::openHere();
        std::string problem =
            exchange::exportModule(*connection, store::Table::Journal, formats::Format::Csv, file).problem;
        // Each file left on the disk adds a line to the text, so a partly written export makes the
        // comparison at the end fail.
        for (const auto& entry : fs::directory_iterator(disk))
            problem += "\nleft: " + entry.path().filename().string();
        return problem;
    });
    if (!said)
        GTEST_SKIP() << "this system does not let the test mount a small disk";
    EXPECT_EQ(*said, exportRefusal(file, "No space left on device"));
}

TEST(CommandLineReason, AnImportWithNoFreeInodesSaysTheDiskIsFull) {
    TempOrganizer organizer;
    const fs::path card = organizer.dir() / "card.vcf";
    exchange_test::writeFileBytes(card, kCard);
    const fs::path disk = organizer.dir() / "disk";
    fs::create_directory(disk);
    const auto said = testing_support::onSmallDisk(disk, {.bytes = 4 * 1024 * 1024, .inodes = 32}, [&] {
        // The database has to be copied before the inodes are used up, as the copy needs one
        // itself. Afterwards the disk still has bytes free, but no new file can be created on it.
        fs::copy_file(organizer.databasePath(), disk / "Kestrova.mdb");
        testing_support::useUpInodes(disk);
        // The tool's error output is joined to its normal output, because popen reads just the
        // latter.
        const std::string command =
            std::string(KESTROVA_IO) + " import '" + disk.string() + "' '" + card.string() + "' 2>&1";
        std::string output;
        if (FILE* tool = ::popen(command.c_str(), "r")) {
            char buffer[1024];
            // fread returns 0 at the end, which ends the loop. The buffer has no closing zero, so
            // the count goes to append.
            while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, tool))
                output.append(buffer, count);
            // pclose waits for the tool and returns a wait status, from which WEXITSTATUS takes
            // the exit code. Placed at the end of the text, it is checked together with the
            // message.
            output += "exit " + std::to_string(WEXITSTATUS(::pclose(tool)));
        }
        return output;
    });
    if (!said)
        GTEST_SKIP() << "this system does not let the test mount a small disk";
    EXPECT_EQ(*said, "kestrova-io: The entries of \"" + card.string() +
                         "\" could not be added to the organizer database \"" +
                         (disk / "Kestrova.mdb").string() +
                         "\": no space left on device. Nothing was added.\nexit 1");
}

} // namespace
