#include "support/RecordingToolkit.h"
#include "ui/Log.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Widget tests never need a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Lines of the organizer's log show with QT_LOGGING_RULES="kestrova.*=true", as in the program.
    ui::logStoreFailures();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
