#pragma once

#include <QObject>

class QSocketNotifier;

namespace mainwindow {

// SIGTERM, SIGHUP and SIGINT end the organizer the way closing its windows does: every pending edit and
// the settings are written, then the event loop ends, at once, with no box opened. What could not be
// written is said on the standard error and the program ends with kEndedWithChangesLost.
class CleanEnd : public QObject {
    Q_OBJECT
public:
    static constexpr int kEndedWithChangesLost = 1;

    // Installs the handlers once for the program's lifetime; later calls change nothing. False when the
    // signals cannot be caught.
    static bool install();

private:
    explicit CleanEnd(int readEnd, QObject* parent);
    void endNow();

    QSocketNotifier* notifier_;
};

} // namespace mainwindow
