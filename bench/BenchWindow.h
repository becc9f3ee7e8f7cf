#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace bench {

// Handles everything the last command posted: layout, then painting (which may post once more).
inline void settle() {
    QApplication::processEvents();
    QApplication::processEvents();
}

// Handles events as they come, sleeping between them, for a while.
inline void handleEventsFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The longest time between two ticks of a 10 ms timer on the window's thread while the work runs.
inline double longestTickGapMs(const std::function<void()>& work) {
    QElapsedTimer sinceTick;
    qint64 longestNs = 0;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(10);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longestNs = std::max(longestNs, sinceTick.nsecsElapsed());
        sinceTick.restart();
    });
    ticks.start();
    sinceTick.start();
    // A few ticks before the work, so the timer runs at its pace when it starts.
    handleEventsFor(50);
    work();
    // The tick after the work ends counts too.
    handleEventsFor(30);
    ticks.stop();
    return longestNs / 1e6;
}

// The offscreen platform says, for every window it shows, which window requests it ignores; those
// notices are dropped so the benchmark's own output stays readable. Call before the QApplication.
inline void dropPlatformNotices() {
    static QtMessageHandler standard = nullptr;
    standard =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (message.startsWith(QLatin1String("This plugin does not support")))
                return;
            if (standard)
                standard(type, context, message);
            else
                std::fprintf(stderr, "%s\n", qPrintable(message));
        });
}

} // namespace bench
