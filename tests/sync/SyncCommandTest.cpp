// kestrova-io sync as a person runs it: where the password may come from, what is refused, what it prints.
#include "store/Create.h"
#include "support/FileBytes.h"
#include "support/RadicaleServer.h"

#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>

using testing_support::RadicaleServer;

namespace {

constexpr const char* kPassword = "cli-Secret-42";

struct Outcome {
    int exitCode = -1;
    std::string output; // standard output and error together
};

class SyncCommandTest : public ::testing::Test {
protected:
    // One server serves a whole suite, while SetUp gives each test its own user and database. The
    // refusal suite derives from this class and runs the same set-up again, so it gets a server of
    // its own.
    static void SetUpTestSuite() { server = new RadicaleServer(); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        user = server->addUser(kPassword);
        // One contact, which is why a first sync reports one entry added on the server.
        store::createOrganizerDatabase(dir() / "Kestrova.mdb", {.phone = {{{"FName", "Ann"}}}});
    }

    std::filesystem::path dir() const { return folder.path().toStdString(); }

    // The text gets a newline after it, so a login that works also shows that the newline is not
    // taken as part of the password. The permissions replace whatever the new file was given by
    // default.
    std::filesystem::path passwordFile(std::filesystem::perms perms, const std::string& text = kPassword) const {
        const std::filesystem::path file = dir() / "password";
        testing_support::writeFileBytes(file, text + "\n");
        std::filesystem::permissions(file, perms);
        return file;
    }

    Outcome run(const QStringList& arguments, const QString& environmentPassword = {}) const {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Removed first, so that a value set in the shell running the tests cannot supply a
        // password where a case expects none.
        environment.remove("KESTROVA_SYNC_PASSWORD");
        if (!environmentPassword.isEmpty())
            environment.insert("KESTROVA_SYNC_PASSWORD", environmentPassword);
        process.setProcessEnvironment(environment);
        // Both channels go into one text, so the searches for the password cover error messages
        // too.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(KESTROVA_IO_PROGRAM, QStringList{"sync", QString::fromStdString(dir().string())} + arguments);
        process.waitForFinished(60000);
        return {process.exitCode(), process.readAll().toStdString()};
    }

    // The password is left out on purpose of these options: each test chooses whether it comes
    // from a file or from the environment.
    QStringList account() const { return {"--url", QString::fromStdString(server->url("/")), "--user", QString::fromStdString(user)}; }

    static RadicaleServer* server;
    QTemporaryDir folder;
    std::string user;
};

RadicaleServer* SyncCommandTest::server = nullptr;

TEST_F(SyncCommandTest, APrivatePasswordFileSyncsAndTheLaterRunsRememberTheAccount) {
    const auto file = passwordFile(std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const Outcome first = run(account() + QStringList{"--password-file", QString::fromStdString(file.string())});
    EXPECT_EQ(first.exitCode, 0) << first.output;
    EXPECT_NE(first.output.find("on the server: 1 added"), std::string::npos) << first.output;

    // No URL or user is passed, so this run works only if the first one stored them. The password
    // comes from the environment this time, and with nothing changed in between, nothing is added.
    const Outcome later = run({}, kPassword);
    EXPECT_EQ(later.exitCode, 0) << later.output;
    EXPECT_NE(later.output.find("on the server: 0 added"), std::string::npos) << later.output;
    for (const Outcome* each : {&first, &later})
        EXPECT_EQ(each->output.find(kPassword), std::string::npos);
    // The stored account must not carry the password along, so the raw bytes of the database are
    // searched as well.
    EXPECT_EQ(testing_support::fileBytes(dir() / "Kestrova.mdb").find(kPassword), std::string::npos);
}

// Refused before anything is sent, each with a message that says why.
struct Refusal {
    const char* name;
    std::vector<std::string> arguments; // "{url}", "{user}" and "{file}" are filled in
    std::filesystem::perms filePerms;
    int exitCode;
    const char* says;
};

class SyncCommandRefusalTest : public SyncCommandTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SyncCommandRefusalTest, SaysWhy) {
    const auto file = passwordFile(GetParam().filePerms);
    QStringList arguments;
    // The rows are built before there is a server, a user or a file, so placeholders stand in
    // their arguments. Each argument is copied, which leaves the row itself unchanged.
    for (std::string argument : GetParam().arguments) {
        if (argument == "{url}")
            argument = server->url("/");
        else if (argument == "{user}")
            argument = user;
        else if (argument == "{file}")
            argument = file.string();
        arguments << QString::fromStdString(argument);
    }
    // No password goes through the environment, so the file is the one possible source, and the
    // row NoPasswordAtAll, which does not name it, has none.
    const Outcome refused = run(arguments);
    EXPECT_EQ(refused.exitCode, GetParam().exitCode) << refused.output;
    EXPECT_NE(refused.output.find(GetParam().says), std::string::npos) << refused.output;
    EXPECT_EQ(refused.output.find(kPassword), std::string::npos);
}

constexpr auto kPrivate = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

// In these rows, exit code 2 goes with a bad option, a password file others may read or a missing
// password, and 1 with a host or account that cannot be used. The text looked for is the part that
// helps the person: the command to run, the variable to set or the host that was refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, SyncCommandRefusalTest,
    ::testing::Values(
        Refusal{"PasswordFileOthersMayRead",
                {"--url", "{url}", "--user", "{user}", "--password-file", "{file}"},
                kPrivate | std::filesystem::perms::group_read | std::filesystem::perms::others_read, 2, "chmod 600"},
        Refusal{"NoPasswordAtAll", {"--url", "{url}", "--user", "{user}"}, kPrivate, 2, "KESTROVA_SYNC_PASSWORD"},
        Refusal{"PlainHttpToAnotherHost",
                {"--url", "http://dav.example.org/", "--user", "{user}", "--password-file", "{file}"},
                kPrivate, 1, "dav.example.org"},
        Refusal{"NoAccountYet", {"--password-file", "{file}"}, kPrivate, 1, "No sync account is set up yet"},
        Refusal{"UnknownOption", {"--colour"}, kPrivate, 2, "usage"}),
    [](const auto& info) { return std::string(info.param.name); });

// The file is private and readable, so the refusal comes from the server. The searched word
// "password" does not occur in "wrong-Pass-99", so printing the secret could not satisfy the first
// search.
TEST_F(SyncCommandTest, AWrongPasswordIsNamedAndNotShown) {
    const auto file = passwordFile(kPrivate, "wrong-Pass-99");
    const Outcome refused = run(account() + QStringList{"--password-file", QString::fromStdString(file.string())});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.output.find("password"), std::string::npos) << refused.output;
    EXPECT_EQ(refused.output.find("wrong-Pass-99"), std::string::npos) << refused.output;
}

TEST_F(SyncCommandTest, ForgetKeepsTheEntriesAndAsksForTheAccountAgain) {
    ASSERT_EQ(run(account(), kPassword).exitCode, 0);
    const Outcome forgotten = run({"--forget"});
    EXPECT_EQ(forgotten.exitCode, 0) << forgotten.output;
    EXPECT_EQ(store::readTable(dir() / "Kestrova.mdb", store::Table::Phone).front().at("FName"), "Ann");
    // The password is given here, so what stops this run is the missing account and nothing else.
    EXPECT_NE(run({}, kPassword).output.find("No sync account is set up yet"), std::string::npos);
}

} // namespace
