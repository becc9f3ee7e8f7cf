#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <filesystem>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QWidget;

namespace mainwindow {

// One organizer per database file. The first organizer started on a file holds the system's lock on a
// small file named after it (in the user's runtime folder) and listens on a local socket beside it; a
// later start on the same file (the launcher clicked twice) finds the lock held, asks the first to bring
// its window forward, tells the person so and does not open the file a second time. An organizer that
// crashed holds no lock any more, so the next start takes over its socket. Only the organizer claims a
// file; the command-line tools work beside it as before.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The claim on the database file for this organizer; null when another organizer has it open: that
    // one was asked to bring its window forward and the person was told (a message box, and a line on
    // standard error), so the caller ends with exit code 0. When the lock cannot be had at all (no
    // runtime folder) the organizer goes on unclaimed rather than not at all.
    static std::unique_ptr<SingleInstance> claim(const std::filesystem::path& databaseFile);

    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // The window a later start brings forward; a request that came before it had one is applied now.
    void setWindow(QWidget* window);

signals:
    // A later start on the same file asked for the window, and it was brought forward.
    void broughtForward();

private:
    SingleInstance(int lock, std::unique_ptr<QLocalServer> server);
    void answer(QLocalSocket* socket);
    void bringForward();

    int lock_;
    std::unique_ptr<QLocalServer> server_;
    QPointer<QWidget> window_;
    bool requested_ = false;
    bool hadWindow_ = false;
};

// What a later start on the file tells the person: whether the running organizer's window came forward.
QString alreadyOpenMessage(const std::filesystem::path& databaseFile, bool broughtForward);

} // namespace mainwindow
