#pragma once

#include <QLoggingCategory>

// The organizer's log of failures it works around without a message. Off by default; on with
// QT_LOGGING_RULES="kestrova.*=true", written where Qt writes its messages (stderr).
Q_DECLARE_LOGGING_CATEGORY(kestrovaLog)

namespace ui {

// Sends the store's failure lines to the category above.
void logStoreFailures();

} // namespace ui
