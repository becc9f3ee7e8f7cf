#include "mainwindow/SingleInstance.h"

#include "ui/LocalPath.h"
#include "ui/Toolkit.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace mainwindow {
namespace {

namespace fs = std::filesystem;

constexpr char kRequest[] = "forward\n";
constexpr char kAnswer[] = "forwarded\n";

// How long a later start keeps trying to reach the first: it may be starting up itself, or ending.
constexpr auto kPatience = std::chrono::seconds(10);

struct Names {
    QString lock;
    QString socket;
};

// The lock and the socket of a database file, named from its canonical path, so that every way of
// naming the file (a link, "..", another letter case of the name resolved the same) meets the same ones.
Names namesFor(const fs::path& databaseFile) {
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(databaseFile, error);
    if (error)
        canonical = fs::absolute(databaseFile, error).lexically_normal();
    const QByteArray key =
        QCryptographicHash::hash(QByteArray::fromStdString(canonical.string()), QCryptographicHash::Sha256)
            .toHex()
            .left(32);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    const QString base = folder + QStringLiteral("/kestrova-") + QString::fromLatin1(key);
    return {base + QStringLiteral(".lock"), base + QStringLiteral(".socket")};
}

// Asks the organizer listening on the socket to bring its window forward; true once it answered that
// it did. One that holds the lock but no longer answers (ending, or killed after it took the lock)
// gives false.
bool askToComeForward(const QString& socketName) {
    QLocalSocket socket;
    socket.connectToServer(socketName);
    if (!socket.waitForConnected(500))
        return false;
    socket.write(kRequest);
    if (!socket.waitForBytesWritten(1000))
        return false;
    QByteArray answer;
    while (!answer.contains('\n') && socket.waitForReadyRead(2000))
        answer += socket.readAll();
    return answer == kAnswer;
}

void tellThePerson(const QString& message) {
    std::fprintf(stderr, "kestrova: %s\n", message.toLocal8Bit().constData());
    ui::msgBox(message, ui::OkOnly, QStringLiteral("Kestrova 95"));
}

} // namespace

QString alreadyOpenMessage(const fs::path& databaseFile, bool broughtForward) {
    const QString opened =
        QCoreApplication::translate("mainwindow::SingleInstance", "An organizer is already open on \"%1\".")
            .arg(ui::qtPath(databaseFile));
    if (broughtForward)
        return opened + QCoreApplication::translate("mainwindow::SingleInstance",
                                                    " Its window has been brought forward.");
    return opened + QCoreApplication::translate(
                        "mainwindow::SingleInstance",
                        " It does not answer, so its window could not be brought forward; the file "
                        "was not opened a second time.");
}

std::unique_ptr<SingleInstance> SingleInstance::claim(const fs::path& databaseFile) {
    const Names names = namesFor(databaseFile);
    QDir().mkpath(QFileInfo(names.lock).absolutePath());
    const int lock =
        ::open(QFile::encodeName(names.lock).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock < 0)
        return std::unique_ptr<SingleInstance>(new SingleInstance(-1, nullptr));

    const QDeadlineTimer deadline(kPatience);
    for (;;) {
        // The lock decides who is first; the socket only carries the request. Whoever holds the lock may
        // remove a socket left by an organizer that crashed, since no running one owns it.
        if (::flock(lock, LOCK_EX | LOCK_NB) == 0) {
            auto server = std::make_unique<QLocalServer>();
            server->setSocketOptions(QLocalServer::UserAccessOption);
            QLocalServer::removeServer(names.socket);
            server->listen(names.socket);
            return std::unique_ptr<SingleInstance>(new SingleInstance(lock, std::move(server)));
        }
        if (askToComeForward(names.socket)) {
            ::close(lock);
            tellThePerson(alreadyOpenMessage(databaseFile, true));
            return nullptr;
        }
        if (deadline.hasExpired())
            break;
        // The first organizer took the lock and is not listening yet, or is ending.
        QThread::msleep(100);
    }
    ::close(lock);
    tellThePerson(alreadyOpenMessage(databaseFile, false));
    return nullptr;
}

SingleInstance::SingleInstance(int lock, std::unique_ptr<QLocalServer> server)
    : lock_(lock), server_(std::move(server)) {
    if (!server_)
        return;
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { answer(socket); });
            answer(socket);
        }
    });
}

SingleInstance::~SingleInstance() {
    // The socket goes before the lock, so the next organizer never finds a socket of a running one.
    server_.reset();
    if (lock_ >= 0)
        ::close(lock_);
}

void SingleInstance::setWindow(QWidget* window) {
    window_ = window;
    hadWindow_ = window != nullptr;
    if (requested_)
        bringForward();
}

void SingleInstance::answer(QLocalSocket* socket) {
    if (!socket->canReadLine())
        return;
    if (socket->readLine() != kRequest) {
        socket->disconnectFromServer();
        return;
    }
    // Once its main window has gone (Backup/Restore unloads it, and its Exit starts the organizer anew),
    // this organizer is ending: no answer, so the later start waits for the lock instead.
    if (hadWindow_ && !window_) {
        socket->disconnectFromServer();
        return;
    }
    requested_ = true;
    if (window_)
        bringForward();
    socket->write(kAnswer);
    socket->flush();
    socket->disconnectFromServer();
}

void SingleInstance::bringForward() {
    requested_ = false;
    // Out of the minimized state, keeping a maximized window maximized.
    window_->setWindowState((window_->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window_->show();
    window_->raise();
    window_->activateWindow();
    emit broughtForward();
}

} // namespace mainwindow
