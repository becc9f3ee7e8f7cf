// A process that saves records in a loop is killed at random moments; the file must stay whole and
// keep every record whose save had returned.
#include "support/TempOrganizer.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(CrashSafety, KilledWhileSavingKeepsAWholeFileWithEverySavedRecord) {
    testing_support::TempOrganizer organizer;
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> pause(20, 150);
    std::set<int> acknowledged;
    int next = 0;
    for (int round = 0; round < 12; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A fresh program, not a fork of this one: the saver must not share this process's threads.
            dup2(pipeFds[1], STDOUT_FILENO);
            close(pipeFds[0]);
            const std::string first = std::to_string(next);
            execl(KESTROVA_CRASH_SAVER, "crash_saver", organizer.dir().c_str(), first.c_str(), nullptr);
            _exit(127);
        }
        close(pipeFds[1]);
        // The last round runs long enough for saves to return even on a busy machine.
        usleep(static_cast<useconds_t>(round == 11 ? 1000 : pause(random)) * 1000);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself with " << WEXITSTATUS(status);
        std::string output;
        char buffer[4096];
        for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            output.append(buffer, static_cast<size_t>(got));
        close(pipeFds[0]);
        // Only whole lines were acknowledged; a number cut off by the kill does not count.
        for (size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
            const int number = std::stoi(output.substr(start, end - start));
            acknowledged.insert(number);
            next = number + 1;
        }

        // Read-write, as the organizer opens it: a journal left by the kill is rolled back first.
        SQLite::Database db(organizer.databasePath().string(), SQLite::OPEN_READWRITE);
        EXPECT_EQ(db.execAndGet("PRAGMA integrity_check").getString(), "ok") << "round " << round;
        std::set<int> stored;
        SQLite::Statement query(db, "SELECT Entry FROM Journal WHERE Entry LIKE 'saved %'");
        while (query.executeStep())
            stored.insert(std::stoi(query.getColumn(0).getString().substr(6)));
        for (int saved : acknowledged)
            ASSERT_TRUE(stored.count(saved))
                << "record " << saved << " was saved but is gone (round " << round << ")";
    }
    EXPECT_FALSE(acknowledged.empty());
}

} // namespace
