// The desktop keyring as the organizer reaches it through QtKeychain: a real GNOME Keyring on a D-Bus of
// the test's own keeps the password outside the process; without any keyring service the password is
// kept for the session only and every answer says so. The first test must run before the second connects
// to a bus (each test is its own process under ctest).
#include "support/FileBytes.h"
#include "sync/window/Keyring.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kAccount = davsync::Keyring::accountKey("https://dav.example.org/", "ann");
const QString kPassword = QStringLiteral("Desktop-Secret-5521");

struct ReadAnswer {
    bool called = false;
    std::optional<QString> password;
    QString problem;
};
struct WriteAnswer {
    bool called = false;
    bool stored = false;
    QString problem;
};

// The keyring's answers, waited for as the window's event loop would.
ReadAnswer read(QObject& context) {
    ReadAnswer answer;
    davsync::keyring().readPassword(kAccount, &context,
                                    [&answer](std::optional<QString> password, QString problem) {
                                        answer = {true, std::move(password), std::move(problem)};
                                    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.called; }, 30000));
    return answer;
}
WriteAnswer write(QObject& context) {
    WriteAnswer answer;
    davsync::keyring().writePassword(kAccount, kPassword, &context, [&answer](bool stored, QString problem) {
        answer = {true, stored, std::move(problem)};
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.called; }, 30000));
    return answer;
}
WriteAnswer remove(QObject& context) {
    WriteAnswer answer;
    davsync::keyring().removePassword(kAccount, &context, [&answer](bool stored, QString problem) {
        answer = {true, stored, std::move(problem)};
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.called; }, 30000));
    return answer;
}

// A fresh desktop keyring, remembering nothing of this process's earlier calls.
void freshDesktopKeyring() {
    davsync::installKeyring(nullptr);
}

TEST(DesktopKeyring, WithoutAKeyringServiceKeepsThePasswordForTheSessionAndSaysSo) {
    QTemporaryDir folder;
    qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + folder.filePath("no-bus")).toUtf8());
    qunsetenv("DISPLAY"); // no bus started for the display either
    freshDesktopKeyring();
    QObject context;
    const WriteAnswer written = write(context);
    EXPECT_FALSE(written.stored);
    EXPECT_FALSE(written.problem.isEmpty());
    const ReadAnswer kept = read(context);
    EXPECT_EQ(kept.password, kPassword);
    EXPECT_FALSE(kept.problem.isEmpty());
    EXPECT_TRUE(remove(context).stored);
    EXPECT_EQ(read(context).password, std::nullopt);

    // A new session (a fresh keyring) has nothing: the password was never kept elsewhere.
    write(context);
    freshDesktopKeyring();
    EXPECT_EQ(read(context).password, std::nullopt);
}

// A session bus and an unlocked GNOME Keyring of the test's own in a temporary home, ended (its own
// processes only) when this goes.
class PrivateKeyringService {
public:
    PrivateKeyringService() {
        const QString config = folder_.filePath("bus.conf");
        QFile file(config);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // A bus that starts nothing on its own, so the one keyring is the test's.
        file.write(
            QStringLiteral("<busconfig><type>session</type><listen>unix:path=%1</listen>"
                           "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                           "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>")
                .arg(folder_.filePath("bus"))
                .toUtf8());
        file.close();
        address_ = "unix:path=" + folder_.filePath("bus");
        bus_.start("dbus-daemon", {"--nofork", "--config-file=" + config});
        EXPECT_TRUE(bus_.waitForStarted());
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(folder_.filePath("bus")); }, 10000));

        QDir(folder_.path()).mkpath("run");
        QFile::setPermissions(folder_.filePath("run"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DBUS_SESSION_BUS_ADDRESS", address_);
        environment.insert("HOME", folder_.path());
        environment.insert("XDG_DATA_HOME", folder_.filePath("data"));
        environment.insert("XDG_RUNTIME_DIR", folder_.filePath("run"));
        environment.remove("DISPLAY");
        keyring_.setProcessEnvironment(environment);
        keyring_.start("gnome-keyring-daemon", {"--foreground", "--unlock", "--components=secrets"});
        EXPECT_TRUE(keyring_.waitForStarted());
        keyring_.write("unlock-the-test-keyring");
        keyring_.closeWriteChannel();
        QDBusConnection probe = QDBusConnection::connectToBus(address_, "keyring-probe");
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return probe.interface()->isServiceRegistered("org.freedesktop.secrets").value(); },
            20000));
        QDBusConnection::disconnectFromBus("keyring-probe");
    }
    ~PrivateKeyringService() {
        for (QProcess* process : {&keyring_, &bus_}) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
            process->waitForFinished();
        }
    }

    const QString& address() const { return address_; }
    // Every file the keyring wrote.
    QStringList keyringFiles() const {
        QStringList files;
        QDirIterator each(folder_.filePath("data"), QDir::Files, QDirIterator::Subdirectories);
        while (each.hasNext())
            files << each.next();
        return files;
    }

private:
    QTemporaryDir folder_;
    QString address_;
    QProcess bus_;
    QProcess keyring_;
};

TEST(DesktopKeyring, KeepsThePasswordInGnomeKeyringOutsideTheProcess) {
    PrivateKeyringService service;
    qputenv("DBUS_SESSION_BUS_ADDRESS", service.address().toUtf8());
    freshDesktopKeyring();
    QObject context;
    EXPECT_EQ(read(context).password, std::nullopt);
    const WriteAnswer written = write(context);
    EXPECT_TRUE(written.stored) << written.problem.toStdString();

    // A new session finds it in the keyring, not in this one's memory.
    freshDesktopKeyring();
    const ReadAnswer kept = read(context);
    EXPECT_EQ(kept.password, kPassword);
    EXPECT_TRUE(kept.problem.isEmpty()) << kept.problem.toStdString();
    const QStringList files = service.keyringFiles();
    EXPECT_FALSE(files.isEmpty());
    for (const QString& file : files)
        EXPECT_EQ(testing_support::fileBytes(file.toStdString()).find(kPassword.toStdString()),
                  std::string::npos)
            << file.toStdString();

    EXPECT_TRUE(remove(context).stored);
    freshDesktopKeyring();
    EXPECT_EQ(read(context).password, std::nullopt);
}

} // namespace
