// The organizer ended by a signal keeps what the user did: the settings and the pending edit.
#include "support/TempOrganizer.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <csignal>
#include <gtest/gtest.h>

namespace {

using testing_support::TempOrganizer;

TEST(EndSignals, WritePendingEditsAndSettingsThenEndCleanly) {
    for (int number : {SIGTERM, SIGHUP, SIGINT}) {
        TempOrganizer organizer({.planner = testing_support::records("Event", {"Dentist"})});
        QProcess organizerProcess;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        organizerProcess.setProcessEnvironment(environment);
        organizerProcess.setWorkingDirectory(QString::fromStdString(organizer.dir().string()));
        organizerProcess.start(QStringLiteral(KESTROVA_SIGNALLED_ORGANIZER), {});
        ASSERT_TRUE(organizerProcess.waitForStarted(30000));
        QByteArray said;
        while (!said.contains("ready") && organizerProcess.waitForReadyRead(60000))
            said += organizerProcess.readAllStandardOutput();
        ASSERT_TRUE(said.contains("ready"))
            << number << ": " << organizerProcess.readAllStandardError().toStdString();
        // Not written yet: the edit is pending and a caption was changed without OK.
        EXPECT_EQ(organizer.table(store::Table::Planner).at(0).at("Event"), "Dentist");
        EXPECT_EQ(organizer.settings().at("CustomCal"), "Reminder");
        EXPECT_EQ(organizer.settings().at("CustomJour"), "Confirmed with OK");

        ::kill(static_cast<pid_t>(organizerProcess.processId()), number);
        ASSERT_TRUE(organizerProcess.waitForFinished(60000)) << number;
        EXPECT_EQ(organizerProcess.exitStatus(), QProcess::NormalExit) << number;
        EXPECT_EQ(organizerProcess.exitCode(), 0) << number;
        EXPECT_EQ(organizer.table(store::Table::Planner).at(0).at("Event"), "Typed before the signal")
            << number;
        EXPECT_EQ(organizer.settings().at("CustomCal"), "Not confirmed") << number;
        EXPECT_EQ(organizer.settings().at("CustomJour"), "Confirmed with OK") << number;
    }
}

} // namespace
