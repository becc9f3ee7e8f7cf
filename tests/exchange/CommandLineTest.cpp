// kestrova-io run as a real process: summary on standard output, problems on standard error, the exit
// code, and nothing written when it fails.
#include "ExchangeTestSupport.h"
#include "support/TempOrganizer.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

using testing_support::TempOrganizer;

// Starts the command-line tool as a child process and checks what a caller sees: the exit code and
// the exact text on each output stream. A helper runs it and collects the three results; the tests
// around it prepare a temporary organizer, pass its folder as an argument and then look at the
// files. Successful runs have a test each, while failures are rows of a table whose arguments and
// messages hold marks for paths known only at run time.
struct ToolRun {
    // Stays -1 when the tool did not start or did not finish, so such a run matches none of the
    // expected codes.
    int exitCode = -1;
    std::string out;
    std::string err;
};

ToolRun runTool(const QStringList& arguments) {
    QProcess process;
    // The arguments go to the program as a list, with no shell between, so blanks in a path need
    // no quotes.
    process.start(QStringLiteral(KESTROVA_IO), arguments);
    // Returns false after 60 seconds, and also when the program could not be started; the empty
    // result then makes the caller's checks fail.
    if (!process.waitForFinished(60000))
        return {};
    // A crash also counts as -1, because the exit code means something only after a normal exit.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

QString q(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

const std::string kCard =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Ann;;;\r\nTEL;TYPE=HOME:555-0100\r\nEND:VCARD\r\n";

TEST(CommandLine, ImportsAFileAndPrintsTheSummary) {
    TempOrganizer organizer;
    const auto file = organizer.dir() / "people.txt"; // the name says nothing; the content does
    exchange_test::writeFileBytes(file, kCard);
    const ToolRun run = runTool({"import", q(organizer.dir()), q(file)});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "Imported \"" + file.string() + "\" (vCard): 1 entry added to the Phone/Address Book.\n");
    EXPECT_EQ(run.err, "");
    const auto added = exchange_test::addedRecords(organizer.databasePath(), store::Table::Phone);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].at("FName"), "Ann");
    EXPECT_EQ(added[0].at("HPhone"), "555-0100");
}

TEST(CommandLine, ImportsTheSameFileTwiceAndAddsNothingTheSecondTime) {
    TempOrganizer organizer;
    const auto file = organizer.dir() / "people.vcf";
    exchange_test::writeFileBytes(file, kCard);
    // The first run must succeed, or the second would have nothing to find already there.
    ASSERT_EQ(runTool({"import", q(organizer.dir()), q(file)}).exitCode, 0);

    const ToolRun run = runTool({"import", q(organizer.dir()), q(file)});

    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Entries already present are no error: the exit code stays 0 and the summary counts them as
    // skipped.
    EXPECT_EQ(run.out,
              "Imported \"" + file.string() + "\" (vCard): nothing added.\n1 entry already here, skipped.\n");
    EXPECT_EQ(exchange_test::addedRecords(organizer.databasePath(), store::Table::Phone).size(), 1u);
}

TEST(CommandLine, ExportsAModuleAndPrintsTheSummary) {
    store::NewDatabase content;
    // The second record has no fields at all. It must not become an entry in the file, but the
    // summary has to mention it.
    content.journal = {{{"Date", "January 9, 2027"}, {"Entry", "Snow"}}, {}};
    TempOrganizer organizer(content);
    const auto file = organizer.dir() / "diary.ics";
    const ToolRun run = runTool({"export", q(organizer.dir()), "journal", "ical", q(file)});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "Exported the Journal/Diary to \"" + file.string() +
                           "\" (iCalendar): 1 entry written.\nSkipped: 1 empty record.\n");
    const std::string written = exchange_test::fileBytes(file);
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // file begins.
    EXPECT_EQ(written.rfind("BEGIN:VCALENDAR\r\n", 0), 0u);
    EXPECT_NE(written.find("BEGIN:VJOURNAL"), std::string::npos);
    EXPECT_NE(written.find("DESCRIPTION:Snow"), std::string::npos);
}

struct Failure {
    const char* name;
    // In the cases below, 1 means that the command was understood but could not be carried out,
    // and 2 that the command line itself was wrong.
    int exitCode;
    std::vector<std::string> arguments; // {dir} and {file} stand for the organizer folder and a file in it
    std::string err;                    // standard error, with {dir} and {file} replaced
};

class CommandLineFailures : public testing::TestWithParam<Failure> {};

// A file no import reads: its quote is never closed.
const std::string kMalformed = "First Name,Last Name\r\n\"Ann\r\n";

std::string replaced(std::string text, const std::string& dir, const std::string& file) {
    // Each mark is looked for again from the start until none is left, so a value must not contain
    // its own mark, or the loop would not end. With the folder /tmp/x, "{dir}/no/out.vcf" becomes
    // "/tmp/x/no/out.vcf".
    for (const auto& [mark, value] : {std::pair{std::string("{dir}"), dir}, {std::string("{file}"), file}})
        for (std::size_t at; (at = text.find(mark)) != std::string::npos;)
            text.replace(at, mark.size(), value);
    return text;
}

TEST_P(CommandLineFailures, ExitNonZeroAndWriteNothing) {
    TempOrganizer organizer;
    const std::string dir = organizer.dir().string();
    const std::string file = (organizer.dir() / "entries.txt").string();
    // Every case gets this file, also those that do not import it. The case with the unknown
    // format names it as the export target, so the comparison below shows that it was not
    // overwritten.
    exchange_test::writeFileBytes(file, kMalformed);
    const std::string database = exchange_test::fileBytes(organizer.databasePath());
    QStringList arguments;
    for (const std::string& argument : GetParam().arguments)
        arguments << QString::fromStdString(replaced(argument, dir, file));
    const ToolRun run = runTool(arguments);
    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, replaced(GetParam().err, dir, file));
    EXPECT_EQ(exchange_test::fileBytes(organizer.databasePath()), database);
    EXPECT_EQ(exchange_test::fileBytes(file), kMalformed);
    // Several cases name this path as their export target, and a refused export must not leave
    // even an empty file there.
    EXPECT_FALSE(std::filesystem::exists(organizer.dir() / "out.vcf"));
}

// Compared to the letter, blanks and line breaks included, so a change to the tool's help has to
// be made here too.
const std::string kUsage = "usage: kestrova-io import DIR FILE\n"
                           "       kestrova-io export DIR MODULE FORMAT FILE\n"
                           "       kestrova-io sync DIR [--url URL --user NAME] [--password-file FILE]\n"
                           "                            [--certificate FILE] [--collection MODULE=PATH]...\n"
                           "                            [--allow-mass-delete]\n"
                           "       kestrova-io sync DIR --forget\n"
                           "  DIR     the folder that holds the organizer database (Kestrova.mdb)\n"
                           "  MODULE  phone, calendar or journal\n"
                           "  FORMAT  vcard (phone), ical (calendar, journal) or csv (any)\n";

// The rows run from a file that cannot be read, through exports that cannot be done, to wrong
// command lines. The folder "elsewhere" and the folder "no" are never created, which gives the two
// messages about missing paths. The export onto the database itself must be stopped before the
// file is opened for writing; the byte comparison in the test would show the damage.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineFailures,
    testing::Values(
        Failure{"MalformedFile",
                1,
                {"import", "{dir}", "{file}"},
                "kestrova-io: The file \"{file}\" cannot be imported: line 2: a quoted field is not closed "
                "(the file may be cut short).\n"},
        Failure{"NoDatabase",
                1,
                {"import", "{dir}/elsewhere", "{file}"},
                "kestrova-io: The organizer database file \"{dir}/elsewhere/Kestrova.mdb\" cannot be used: "
                "it does not "
                "exist.\n"},
        Failure{"FormatTheModuleCannotTake",
                1,
                {"export", "{dir}", "phone", "ical", "{dir}/out.vcf"},
                "kestrova-io: The Phone/Address Book cannot be exported to \"{dir}/out.vcf\": iCalendar does "
                "not hold "
                "its entries (use vcard or csv).\n"},
        Failure{"FolderThatDoesNotExist",
                1,
                {"export", "{dir}", "phone", "vcard", "{dir}/no/out.vcf"},
                "kestrova-io: The Phone/Address Book cannot be exported to \"{dir}/no/out.vcf\": the file "
                "cannot be "
                "written (No such file or directory).\n"},
        Failure{
            "OverTheDatabase",
            1,
            {"export", "{dir}", "phone", "csv", "{dir}/Kestrova.mdb"},
            "kestrova-io: The Phone/Address Book cannot be exported to \"{dir}/Kestrova.mdb\": that is the "
            "organizer database itself.\n"},
        Failure{"UnknownFormat",
                2,
                {"export", "{dir}", "journal", "txt", "{file}"},
                "kestrova-io: \"txt\" is not a format (use vcard, ical or csv)\n"},
        Failure{"UnknownModule",
                2,
                {"export", "{dir}", "contacts", "vcard", "{dir}/out.vcf"},
                "kestrova-io: \"contacts\" is not a module (use phone, calendar or journal)\n"},
        Failure{"NoArguments", 2, {}, kUsage}, Failure{"ArgumentMissing", 2, {"import", "{dir}"}, kUsage}),
    [](const testing::TestParamInfo<Failure>& info) { return std::string(info.param.name); });

} // namespace
