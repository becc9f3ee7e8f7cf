// kestrova-io sync killed at random moments on two devices, again and again, while both keep changing their
// entries; then synced to the end: both devices and the server hold the same entries, none lost, doubled or
// brought back after its removal.
#include "store/Create.h"
#include "support/RadicaleServer.h"

#include <QTemporaryDir>
#include <SQLiteCpp/Database.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

using store::Table;
using testing_support::RadicaleServer;

namespace {

constexpr const char* kPassword = "kill-test-secret";

struct Folder {
    QTemporaryDir temp;
    std::filesystem::path dir() const { return temp.path().toStdString(); }
    std::filesystem::path file() const { return dir() / "Kestrova.mdb"; }
    void edit(const std::string& sql, const std::string& text) const {
        SQLite::Database db(file().string(), SQLite::OPEN_READWRITE);
        db.setBusyTimeout(5000);
        SQLite::Statement statement(db, sql);
        statement.bind(1, text);
        statement.exec();
    }
    // FName -> HCity of the records that hold a name.
    std::multimap<std::string, std::string> contacts() const {
        std::multimap<std::string, std::string> found;
        for (const store::Record& record : store::readTable(file(), Table::Phone))
            if (!record.at("FName").empty())
                found.emplace(record.at("FName"), record.at("HCity"));
        return found;
    }
};

// Starts kestrova-io sync on a folder; the password comes through the environment.
pid_t startSync(const Folder& folder, const std::string& url, const std::string& user) {
    std::vector<std::string> arguments = {
        KESTROVA_IO_PROGRAM, "sync", folder.dir().string(), "--url", url, "--user", user};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        environment.emplace_back(*entry);
    environment.push_back(std::string("KESTROVA_SYNC_PASSWORD=") + kPassword);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, KESTROVA_IO_PROGRAM, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
}

int waitFor(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SyncKillTest, SyncsKilledAtRandomMomentsLoseDoubleAndResurrectNothing) {
    RadicaleServer server;
    const std::string user = server.addUser(kPassword);
    const std::string url = server.url("/");
    Folder first, second;
    std::vector<store::Record> start;
    for (int i = 0; i < 300; ++i)
        start.push_back({{"FName", "Start" + std::to_string(i)}, {"HCity", "Old"}});
    store::createOrganizerDatabase(first.file(), {.phone = start});
    store::createOrganizerDatabase(second.file(), {});

    // What both devices must end with: each device changes only entries of its own, so no change
    // meets another and the end is known.
    std::map<std::string, std::string> expected;
    for (const store::Record& record : start)
        expected[record.at("FName")] = "Old";
    std::mt19937 random(20261214);
    int kills = 0;
    for (int round = 0; round < 24; ++round) {
        const Folder& device = round % 2 == 0 ? first : second;
        const std::string prefix = round % 2 == 0 ? "First" : "Second";
        const std::string added = prefix + std::to_string(round);
        device.edit("INSERT INTO Phone (FName, HCity) VALUES (?, 'New')", added);
        expected[added] = "New";
        if (round % 2 == 0) {
            const std::string changed = "Start" + std::to_string(round);
            device.edit("UPDATE Phone SET HCity = 'Changed' WHERE FName = ?", changed);
            expected[changed] = "Changed";
        } else if (round >= 5) {
            // An entry this device added two rounds ago, synced or not.
            const std::string removed = prefix + std::to_string(round - 4);
            device.edit("DELETE FROM Phone WHERE FName = ?", removed);
            expected.erase(removed);
        }
        const pid_t pid = startSync(device, url, user);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 700));
        if (kill(pid, SIGKILL) == 0)
            ++kills;
        waitFor(pid);
    }
    EXPECT_GE(kills, 20);

    for (int pass = 0; pass < 2; ++pass)
        for (const Folder* device : {&first, &second})
            ASSERT_EQ(waitFor(startSync(*device, url, user)), 0);

    const std::multimap<std::string, std::string> wanted(expected.begin(), expected.end());
    EXPECT_EQ(first.contacts(), wanted);
    EXPECT_EQ(second.contacts(), wanted);
    // And the server: a third device that syncs once holds the same.
    Folder third;
    store::createOrganizerDatabase(third.file(), {});
    ASSERT_EQ(waitFor(startSync(third, url, user)), 0);
    EXPECT_EQ(third.contacts(), wanted);
}

} // namespace
