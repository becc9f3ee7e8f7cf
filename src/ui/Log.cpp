#include "ui/Log.h"

#include "store/Log.h"

// Warnings too stay hidden unless the rules turn them on (QT_LOGGING_RULES="kestrova.*=true"): only
// critical messages pass by default.
Q_LOGGING_CATEGORY(kestrovaLog, "kestrova.failures", QtCriticalMsg)

namespace ui {

void logStoreFailures() {
    store::setFailureSink([](std::string_view line) {
        qCWarning(kestrovaLog, "%.*s", static_cast<int>(line.size()), line.data());
    });
}

} // namespace ui
