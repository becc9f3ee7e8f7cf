// The organizer ended by a signal, by closing its window or with a box open keeps what the user did: the
// settings and the pending edit. What a full disk refuses is said on the standard error, never in a box
// that would keep the program from ending.
#include "support/TempOrganizer.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using testing_support::TempOrganizer;

// How the organizer stands and how it is ended, and what it must have kept.
struct Ending {
    const char* name;
    const char* mode; // the organizer's argument: how it stands when it says "ready"
    std::function<void(QProcess&)> end;
    int exitCode;
    bool kept; // the pending edit and the unconfirmed setting reach the file
};

void PrintTo(const Ending& ending, std::ostream* out) {
    *out << ending.name;
}

std::function<void(QProcess&)> signalled(int number) {
    return [number](QProcess& organizer) {
        // An organizer that has already ended has no id, and kill(0) would signal the test's own group.
        if (const qint64 id = organizer.processId(); id > 0)
            ::kill(static_cast<pid_t>(id), number);
    };
}

void closeTheWindow(QProcess& organizer) {
    organizer.write("close\n");
    organizer.waitForBytesWritten(30000);
}

class OrganizerEnding : public ::testing::TestWithParam<Ending> {};

TEST_P(OrganizerEnding, KeepsWhatCanBeWrittenAndEnds) {
    const Ending& ending = GetParam();
    TempOrganizer organizer({.planner = testing_support::records("Event", {"Dentist"})});
    QProcess organizerProcess;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    organizerProcess.setProcessEnvironment(environment);
    organizerProcess.setWorkingDirectory(QString::fromStdString(organizer.dir().string()));
    QStringList arguments;
    if (*ending.mode)
        arguments << QString::fromLatin1(ending.mode);
    organizerProcess.start(QStringLiteral(KESTROVA_SIGNALLED_ORGANIZER), arguments);
    ASSERT_TRUE(organizerProcess.waitForStarted(30000));
    QByteArray said;
    while (!said.contains("ready") && organizerProcess.waitForReadyRead(60000))
        said += organizerProcess.readAllStandardOutput();
    ASSERT_TRUE(said.contains("ready")) << organizerProcess.readAllStandardError().toStdString();
    // Not written yet: the edit is pending and a caption was changed without OK.
    EXPECT_EQ(organizer.table(store::Table::Planner).at(0).at("Event"), "Dentist");
    EXPECT_EQ(organizer.settings().at("CustomCal"), "Reminder");
    EXPECT_EQ(organizer.settings().at("CustomJour"), "Confirmed with OK");

    ending.end(organizerProcess);
    // A box opened on the way out would keep the program running.
    const bool ended = organizerProcess.waitForFinished(60000);
    const std::string errors = organizerProcess.readAllStandardError().toStdString();
    if (!ended) {
        organizerProcess.kill();
        organizerProcess.waitForFinished(30000);
    }
    ASSERT_TRUE(ended) << "still running; standard error: " << errors;
    EXPECT_EQ(organizerProcess.exitStatus(), QProcess::NormalExit) << errors;
    EXPECT_EQ(organizerProcess.exitCode(), ending.exitCode) << errors;
    EXPECT_EQ(organizer.table(store::Table::Planner).at(0).at("Event"),
              ending.kept ? "Typed before the signal" : "Dentist");
    EXPECT_EQ(organizer.settings().at("CustomCal"), ending.kept ? "Not confirmed" : "Reminder");
    EXPECT_EQ(organizer.settings().at("CustomJour"), "Confirmed with OK");
    if (ending.kept) {
        EXPECT_EQ(errors.find("Kestrova 95:"), std::string::npos) << errors;
    } else {
        // The edit and the settings, each said with the file it could not be written to.
        EXPECT_NE(errors.find("settings could not be written"), std::string::npos) << errors;
        const std::string file = organizer.databasePath().string();
        std::size_t lines = 0;
        for (std::size_t at = errors.find("Kestrova 95:"); at != std::string::npos;
             at = errors.find("Kestrova 95:", at + 1)) {
            ++lines;
            EXPECT_NE(errors.substr(at, errors.find('\n', at) - at).find(file), std::string::npos) << errors;
        }
        EXPECT_GE(lines, 2u) << errors;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Endings, OrganizerEnding,
    ::testing::Values(Ending{"Sigterm", "", signalled(SIGTERM), 0, true},
                      Ending{"Sighup", "", signalled(SIGHUP), 0, true},
                      Ending{"Sigint", "", signalled(SIGINT), 0, true},
                      Ending{"WindowClosed", "", closeTheWindow, 0, true},
                      Ending{"SigtermWithABoxOpen", "--box-open", signalled(SIGTERM), 0, true},
                      Ending{"SigtermOnAFullDisk", "--full-disk", signalled(SIGTERM), 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
