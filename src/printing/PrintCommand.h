#pragma once

#include "printing/KestrovaPrint.h"

#include <QPointer>

namespace ui {
class MainState;
}

namespace printing {

// The main window's Print command: marks the record on display in the current module for printing and
// shows the Print window.
class PrintCommand {
public:
    explicit PrintCommand(ui::MainState& state);
    ~PrintCommand();
    PrintCommand(const PrintCommand&) = delete;
    PrintCommand& operator=(const PrintCommand&) = delete;

    // Marks the current record of the module Text23 names (printflag "1", stored at once without storing
    // any other pending change of the record; during an addition the mark goes in with the new record),
    // then shows the Print window, loading it the first time and bringing it to the front afterwards.
    void run();

    // Unloads the Print window, as the main window does when it unloads.
    void closeWindow();

    // The Print window while it is loaded, else null.
    KestrovaPrint* window() const { return window_; }

private:
    void showWindow();

    ui::MainState& state_;
    QPointer<KestrovaPrint> window_;
};

} // namespace printing
