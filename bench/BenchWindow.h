#pragma once

#include <QApplication>
#include <QString>
#include <cstdio>

namespace bench {

// Handles everything the last command posted: layout, then painting (which may post once more).
inline void settle() {
    QApplication::processEvents();
    QApplication::processEvents();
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
