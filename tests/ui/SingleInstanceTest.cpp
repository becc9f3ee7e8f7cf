// One organizer per database file: a second start on the same folder tells the person, brings the first
// one's window forward and opens nothing; an organizer that was killed does not stop the next start.
#include "support/TempOrganizer.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testing_support::TempOrganizer;

class SingleInstanceTest : public ::testing::Test {
protected:
    // An organizer process over the test's folder; the runtime folder (lock and socket) is the test's own.
    std::unique_ptr<QProcess> start(const TempOrganizer& organizer, const QStringList& arguments = {}) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(QString::fromStdString(organizer.dir().string()));
        process->start(QStringLiteral(KESTROVA_SECOND_START_ORGANIZER), arguments);
        return process;
    }

    // Waits until the process said the line (or ended); returns all it said so far.
    static QByteArray waitFor(QProcess& process, const QByteArray& line, QByteArray& said) {
        // What an earlier wait already buffered is read before waiting for more.
        while (!said.contains(line) && (process.bytesAvailable() > 0 || process.waitForReadyRead(60000)))
            said += process.readAllStandardOutput();
        return said;
    }

    static void end(QProcess& process) {
        // A process that has ended has no id: kill(0) would signal the test's own process group.
        const qint64 id = process.processId();
        if (id > 0)
            ::kill(static_cast<pid_t>(id), SIGTERM);
        process.waitForFinished(60000);
    }

    QTemporaryDir runtime;
};

TEST_F(SingleInstanceTest, ASecondStartTellsThePersonAndBringsTheFirstWindowForward) {
    TempOrganizer organizer;
    auto first = start(organizer);
    QByteArray firstSaid;
    ASSERT_TRUE(waitFor(*first, "ready", firstSaid).contains("ready"))
        << first->readAllStandardError().toStdString();

    auto second = start(organizer);
    ASSERT_TRUE(second->waitForFinished(60000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(second->readAllStandardOutput().toStdString(),
              "told: An organizer is already open on \"" + organizer.databasePath().string() +
                  "\". Its window has been brought forward.\n");

    EXPECT_TRUE(waitFor(*first, "brought forward", firstSaid).contains("brought forward, minimized 0"))
        << firstSaid.toStdString();
    EXPECT_EQ(first->state(), QProcess::Running);
    end(*first);
}

// The launcher clicked twice in quick succession: both start at once, and still only one opens the file.
TEST_F(SingleInstanceTest, TwoStartsAtOnceOpenTheFileOnce) {
    TempOrganizer organizer;
    auto one = start(organizer);
    auto other = start(organizer);
    ASSERT_TRUE(one->waitForStarted(30000));
    ASSERT_TRUE(other->waitForStarted(30000));
    // Whichever ends was the later start; the other keeps running with the file open.
    while (one->state() == QProcess::Running && other->state() == QProcess::Running)
        one->waitForFinished(100) || other->waitForFinished(100);
    QProcess& later = one->state() == QProcess::Running ? *other : *one;
    QProcess& first = one->state() == QProcess::Running ? *one : *other;
    EXPECT_EQ(later.exitCode(), 0);
    EXPECT_TRUE(later.readAllStandardOutput().startsWith("told: An organizer is already open on"));
    QByteArray firstSaid;
    // The request may have come while its window was being built; it comes forward once there is one.
    EXPECT_TRUE(waitFor(first, "ready", firstSaid).contains("ready")) << firstSaid.toStdString();
    EXPECT_TRUE(waitFor(first, "brought forward", firstSaid).contains("brought forward, minimized 0"))
        << firstSaid.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);
    end(first);
}

TEST_F(SingleInstanceTest, AnOrganizerOnAnotherFolderStartsBesideTheFirst) {
    TempOrganizer organizer;
    TempOrganizer other;
    auto first = start(organizer);
    QByteArray firstSaid;
    ASSERT_TRUE(waitFor(*first, "ready", firstSaid).contains("ready"));
    auto second = start(other);
    QByteArray secondSaid;
    EXPECT_TRUE(waitFor(*second, "ready", secondSaid).contains("ready")) << secondSaid.toStdString();
    EXPECT_EQ(first->state(), QProcess::Running);
    end(*second);
    end(*first);
}

// Backup/Restore unloads the main window and its Exit starts the organizer anew as the running one ends:
// the new start must wait for the file rather than be told the old window came forward.
TEST_F(SingleInstanceTest, AStartWhileTheFirstHasUnloadedItsWindowWaitsForItToEnd) {
    TempOrganizer organizer;
    auto first = start(organizer, {QStringLiteral("--unload-on-input")});
    QByteArray firstSaid;
    ASSERT_TRUE(waitFor(*first, "ready", firstSaid).contains("ready"));
    first->write("unload\n");
    ASSERT_TRUE(waitFor(*first, "unloaded", firstSaid).contains("unloaded"));

    auto next = start(organizer);
    ASSERT_TRUE(next->waitForStarted(30000));
    // Told that the old window came forward, it would have ended by now; it waits for the file instead.
    EXPECT_FALSE(next->waitForFinished(3000)) << next->readAllStandardOutput().toStdString();
    first->write("end\n");
    first->closeWriteChannel();
    ASSERT_TRUE(first->waitForFinished(60000));
    QByteArray nextSaid;
    EXPECT_TRUE(waitFor(*next, "ready", nextSaid).contains("ready")) << nextSaid.toStdString();
    EXPECT_FALSE(nextSaid.contains("told:")) << nextSaid.toStdString();
    end(*next);
}

TEST_F(SingleInstanceTest, AKilledOrganizersSocketDoesNotStopTheNextStart) {
    TempOrganizer organizer;
    auto killed = start(organizer);
    QByteArray killedSaid;
    ASSERT_TRUE(waitFor(*killed, "ready", killedSaid).contains("ready"));
    ::kill(static_cast<pid_t>(killed->processId()), SIGKILL);
    ASSERT_TRUE(killed->waitForFinished(60000));
    // What it left: its socket, and the lock file the system no longer holds for it.
    EXPECT_EQ(QDir(runtime.path()).entryList({"kestrova-*.socket"}, QDir::System | QDir::Files).size(), 1);

    auto next = start(organizer);
    QByteArray nextSaid;
    ASSERT_TRUE(waitFor(*next, "ready", nextSaid).contains("ready")) << nextSaid.toStdString();

    // And it is the one a further start now reaches.
    auto further = start(organizer);
    ASSERT_TRUE(further->waitForFinished(60000));
    EXPECT_TRUE(further->readAllStandardOutput().contains("Its window has been brought forward."));
    EXPECT_TRUE(waitFor(*next, "brought forward", nextSaid).contains("brought forward"));
    end(*next);
}

} // namespace
