// Failures the organizer works around without a message still leave one line in its log, which stays
// quiet until QT_LOGGING_RULES turns it on.
#include "store/Database.h"
#include "store/Log.h"
#include "store/Settings.h"
#include "support/FaultyDisk.h"
#include "support/TempOrganizer.h"
#include "ui/Log.h"

#include <QLoggingCategory>
#include <QStringList>
#include <cerrno>
#include <gtest/gtest.h>

using testing_support::FaultyDisk;
using testing_support::TempOrganizer;

namespace {

// Each test sees only its own log lines: SetUp clears the kept list and then diverts Qt's messages
// into it, and TearDown undoes the diversion. The handler, the list and the filter rules all
// belong to the process, not to the fixture object.
class FailureLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        FaultyDisk::install();
        ui::logStoreFailures();
        lines().clear();
        previousHandler_ = qInstallMessageHandler(&FailureLogTest::keep);
    }
    void TearDown() override {
        qInstallMessageHandler(previousHandler_);
        // Without this, the rules one test turns on would still hold in the next, and the test for
        // silence would pass or fail by the order of running.
        QLoggingCategory::setFilterRules({});
    }

    // What reached Qt's message handler, as "category: text".
    static QStringList& lines() {
        static QStringList kept;
        return kept;
    }

private:
    // Qt takes a plain function pointer here, with no room for an object, so this is static and
    // writes to the static list.
    static void keep(QtMsgType, const QMessageLogContext& context, const QString& message) {
        lines() << QString::fromLatin1(context.category) + QStringLiteral(": ") + message;
    }

    QtMessageHandler previousHandler_ = nullptr;
};

TEST_F(FailureLogTest, IsQuietUntilTheRulesTurnItOn) {
    store::logFailure("first");
    EXPECT_TRUE(lines().isEmpty()) << lines().join('\n').toStdString();

    QLoggingCategory::setFilterRules(QStringLiteral("kestrova.*=true"));
    store::logFailure("second");
    // Comparing the whole list also shows that "first" was dropped, not held back until the rules
    // changed.
    EXPECT_EQ(lines(), QStringList{QStringLiteral("kestrova.failures: second")});
}

TEST_F(FailureLogTest, ASettingsWriteTheDiskRefusesIsLoggedWithTheSystemsReason) {
    QLoggingCategory::setFilterRules(QStringLiteral("kestrova.*=true"));
    TempOrganizer organizer;
    auto opened = store::openOrganizerDatabase(organizer.dir());
    ASSERT_NE(opened.connection, nullptr) << opened.problem;
    auto settings = store::readSettings(*opened.connection);
    ASSERT_TRUE(settings.has_value());
    // Flips whatever was read, so the refused write carries a real change: Ask becomes no
    // confirmation, and anything else becomes confirmation.
    settings->setConfirmRemoval(settings->removalConfirmation() != store::RemovalConfirmation::Ask);

    // Armed only now, so that opening the file and reading the settings meet a working disk.
    FaultyDisk::Fault full(organizer.dir(), ENOSPC);
    EXPECT_FALSE(store::writeSettings(*opened.connection, *settings));

    ASSERT_EQ(lines().size(), 1) << lines().join('\n').toStdString();
    EXPECT_TRUE(
        lines().front().startsWith(QStringLiteral("kestrova.failures: The settings cannot be written: ")))
        << lines().front().toStdString();
    // The comparison minds case, so the system's reason has to arrive in lower case.
    EXPECT_TRUE(lines().front().contains(QStringLiteral("no space left on device")))
        << lines().front().toStdString();
}

} // namespace
