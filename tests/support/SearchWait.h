#pragma once

#include "mainwindow/KestrovaMain.h"
#include "search/SearchTab.h"

#include <QTest>

namespace testing_support {

// The search runs on worker threads: waits, handling events as the window does, until the search the
// last Search command started has shown all its results. False when it did not end within the time.
inline bool waitForSearchToEnd(mainwindow::KestrovaMain& window, int milliseconds = 60000) {
    return QTest::qWaitFor([&window] { return !window.searchTab().isSearching(); }, milliseconds);
}

} // namespace testing_support
