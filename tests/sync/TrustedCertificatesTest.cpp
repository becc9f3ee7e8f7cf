// Certificates a person chose to trust: where they are kept, that no server-given name reaches another
// path, that the file is private, and that File, Synchronize uses the one kept for the server's host.
#include "sync/window/TrustedCertificates.h"

#include "mainwindow/KestrovaMain.h"
#include "mainwindow/StartUp.h"
#include "store/Database.h"
#include "support/FileBytes.h"
#include "support/MainWindowSupport.h"
#include "support/RadicaleServer.h"
#include "support/RecordingToolkit.h"
#include "support/TempOrganizer.h"
#include "sync/SyncChoices.h"
#include "sync/window/Keyring.h"
#include "sync/window/SyncCommands.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace testing_support;

namespace {

// The user's data folder in a temporary folder of its own.
class OwnDataFolder {
public:
    // The old value is read in the initializer list, before the body overrides it. An unset
    // variable reads as an empty QByteArray.
    OwnDataFolder() : previous_(qgetenv("XDG_DATA_HOME")) {
        qputenv("XDG_DATA_HOME", folder_.path().toUtf8());
    }
    // Runs before the members are destroyed, so the variable has stopped pointing at the folder by
    // the time QTemporaryDir removes it.
    ~OwnDataFolder() { qputenv("XDG_DATA_HOME", previous_); }
    QString path() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
    QByteArray previous_;
};

struct HostCase {
    const char* name;
    const char* host;
    const char* fileName; // empty: no file may be named after it
};

// Each HostCase runs as a test of its own, so one failing host does not hide the others.
class TrustedCertificateFileTest : public ::testing::TestWithParam<HostCase> {};

TEST_P(TrustedCertificateFileTest, IsTheHostsOwnFileInTheCertificatesFolderOrNone) {
    const OwnDataFolder data;
    const std::optional<QString> file = davsync::trustedCertificateFile(GetParam().host);
    // An empty fileName marks a host that must be refused: the result has to be nullopt, not a
    // cleaned-up name. The streamed dereference is evaluated only when the expectation fails,
    // which is when there is a value to print.
    if (!*GetParam().fileName) {
        EXPECT_FALSE(file.has_value()) << file->toStdString();
        return;
    }
    ASSERT_TRUE(file.has_value());
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/certificates/";
    // Shows that the override reached QStandardPaths. Without it the comparison below could pass
    // against the person's real data folder.
    EXPECT_TRUE(folder.startsWith(data.path()));
    EXPECT_EQ(*file, folder + GetParam().fileName);
}

// Accepted names are folded to one spelling: "DAV.Example.org" and "dav.example.org" share a file,
// and "::1" becomes "__1.pem", one underscore for each colon. A slash, a leading dot, a space or
// an empty host gives no file. The lambda supplies the test names, which GoogleTest requires to be
// unique and free of spaces and punctuation, hence "Ipv6" rather than the address.
INSTANTIATE_TEST_SUITE_P(Cases, TrustedCertificateFileTest,
                         ::testing::Values(HostCase{"Name", "dav.example.org", "dav.example.org.pem"},
                                           HostCase{"Capitals", "DAV.Example.org", "dav.example.org.pem"},
                                           HostCase{"Address", "127.0.0.1", "127.0.0.1.pem"},
                                           HostCase{"Ipv6", "::1", "__1.pem"}, HostCase{"Empty", "", ""},
                                           HostCase{"Upwards", "../../.bashrc", ""},
                                           HostCase{"Slash", "a/b", ""}, HostCase{"Hidden", ".profile", ""},
                                           HostCase{"Space", "a b", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Masks off the file type and keeps the nine permission bits, so a private file compares equal to
// 0600. The struct starts zeroed, so a failed stat returns 0 and the caller's comparison fails as
// well.
mode_t modeOf(const QString& file) {
    struct stat status {};
    EXPECT_EQ(::stat(file.toLocal8Bit().constData(), &status), 0);
    return status.st_mode & 0777;
}

TEST(TrustedCertificateKeeping, TheFileIsPrivateAndAReplacedOneStaysPrivate) {
    const OwnDataFolder data;
    QString problem;
    const auto first = davsync::keepTrustedCertificate("dav.example.org", "FIRST PEM\n", problem);
    ASSERT_TRUE(first.has_value()) << problem.toStdString();
    EXPECT_EQ(modeOf(*first), 0600u);
    EXPECT_EQ(fileBytes(first->toStdString()), "FIRST PEM\n");
    const auto second = davsync::keepTrustedCertificate("dav.example.org", "SECOND PEM\n", problem);
    // Compares the optionals themselves: the same path must come back, and as first holds a value,
    // equality also proves that second does before it is dereferenced.
    ASSERT_EQ(second, first);
    EXPECT_EQ(modeOf(*second), 0600u);
    EXPECT_EQ(fileBytes(second->toStdString()), "SECOND PEM\n");
    // directory_iterator skips "." and "..", so a count of 1 is the certificate alone; a temporary
    // file left by the replacement would make it 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(QFileInfo(*first).path().toStdString()),
                            std::filesystem::directory_iterator()),
              1); // nothing left beside it
    EXPECT_FALSE(davsync::keepTrustedCertificate("../x", "PEM", problem).has_value());
}

// Answers each request through a queued call, so done runs from the event loop after the method
// has returned. Qt drops the call if context is destroyed first, so a late answer cannot reach a
// window that is gone.
class StandInKeyring : public davsync::Keyring {
public:
    void readPassword(const QString&, QObject* context, ReadDone done) override {
        QMetaObject::invokeMethod(
            context, [done] { done(QString("tls-Pass-5"), {}); }, Qt::QueuedConnection);
    }
    void writePassword(const QString&, const QString&, QObject* context, WriteDone done) override {
        QMetaObject::invokeMethod(
            context, [done] { done(true, {}); }, Qt::QueuedConnection);
    }
    void removePassword(const QString&, QObject* context, WriteDone done) override {
        QMetaObject::invokeMethod(
            context, [done] { done(true, {}); }, Qt::QueuedConnection);
    }
};

TEST(TrustedCertificateSync, ASelfSignedServerIsTrustedOnlyWhenThePersonSaysYesToItsFingerprint) {
    const OwnDataFolder data;
    RadicaleServer server(RadicaleServer::Transport::Tls);
    // Must be the same password that StandInKeyring hands out, or the sync could not log in once
    // the certificate is accepted.
    const std::string user = server.addUser("tls-Pass-5");
    TempOrganizer organizer({.phone = records("FName", {"Ann"})});
    {
        // The block ends this connection before startOrganizer is called; the choices have to be
        // stored by then for the sync to find its server.
        auto connection = store::Connection::open(organizer.databasePath());
        davsync::SyncChoices choices;
        choices.serverUrl = server.url("/");
        choices.userName = user;
        ASSERT_EQ(davsync::writeSyncChoices(*connection, choices), "");
    }
    // Installed before the organizer starts, so the sync started below gets its password from
    // here.
    davsync::installKeyring(std::make_unique<StandInKeyring>());
    RecordingToolkit::Guard toolkit;
    auto window = mainwindow::startOrganizer(std::filesystem::current_path());
    davsync::SyncCommands& sync = window->syncCommands();
    const auto synchronize = [&] {
        menuAction(window->state(), "synchronize")->trigger();
        // qWaitFor keeps the event loop turning, which the queued keyring answers need in order to
        // arrive. It gives up after 60 seconds and returns false, which fails the expectation.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !sync.isSyncing(); }, 60000));
    };

    // No: nothing is kept, and the sync says why it did not run.
    toolkit->answers = {ui::ResultNo};
    synchronize();
    ASSERT_TRUE(sync.lastReport());
    EXPECT_EQ(sync.lastReport()->fault, davsync::Fault::CertificateUntrusted);
    const std::string fingerprint = sync.lastReport()->untrustedCertificate.sha256Fingerprint;
    // A SHA-256 digest has 32 bytes. Two hex digits and a separator for each, less the separator
    // after the last, make 32 * 3 - 1 = 95 characters.
    ASSERT_EQ(fingerprint.size(), 32u * 3 - 1);
    ASSERT_EQ(toolkit->messages.size(), 1u);
    EXPECT_EQ(toolkit->messages[0].style, ui::YesNo);
    // The question must show the very fingerprint that the report carries, as that is what the
    // person compares before saying yes.
    EXPECT_NE(toolkit->messages[0].prompt.indexOf(QString::fromStdString(fingerprint)), -1)
        << toolkit->messages[0].prompt.toStdString();
    // A path is returned whether or not the file exists, so the refusal is proved by the exists
    // check. The same path is used again after the yes.
    const std::optional<QString> kept = davsync::trustedCertificateFile("127.0.0.1");
    ASSERT_TRUE(kept);
    EXPECT_FALSE(QFileInfo::exists(*kept));

    // Yes: the certificate the server showed is kept for its host, and the sync runs with it.
    toolkit->messages.clear();
    toolkit->answers = {ui::ResultYes};
    synchronize();
    ASSERT_TRUE(sync.lastReport());
    EXPECT_TRUE(sync.lastReport()->finished()) << davsync::reportText(*sync.lastReport());
    ASSERT_TRUE(QFileInfo::exists(*kept));
    EXPECT_EQ(QFileInfo(*kept).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    // Byte for byte the server's own certificate file, so nothing was re-encoded or added on the
    // way.
    EXPECT_EQ(fileBytes(kept->toStdString()), fileBytes(server.certificateFile()));

    // Trusted from now on: the next sync asks nothing.
    toolkit->messages.clear();
    // No new answer is queued for this run; the empty message list afterwards is the proof that
    // the kept file was enough.
    synchronize();
    EXPECT_TRUE(sync.lastReport()->finished()) << davsync::reportText(*sync.lastReport());
    EXPECT_TRUE(toolkit->messages.empty()) << toolkit->prompts().join('\n').toStdString();
    window.reset();
    davsync::installKeyring(nullptr);
}

} // namespace
