#include "printing/PrintCommand.h"

#include "ui/MainState.h"
#include "ui/Module.h"

#include <QMainWindow>

namespace printing {

PrintCommand::PrintCommand(ui::MainState& state) : state_(state) {}

PrintCommand::~PrintCommand() {
    closeWindow();
}

void PrintCommand::run() {
    // Each module is tested on its own, against the indicator's exact text.
    for (ui::Module module : ui::kModules)
        if (state_.text23 == ui::moduleInfo(module).indicator)
            state_.source(module).storeFieldNow("printflag", "1");
    showWindow();
}

void PrintCommand::showWindow() {
    if (!window_) {
        ui::MainState* state = &state_;
        window_ = new KestrovaPrint([state] {
            if (QMainWindow* mainWindow = state->window()) {
                mainWindow->show();
                mainWindow->raise();
                mainWindow->activateWindow();
            }
        });
        // A closed window is on its way out; the next Print loads a fresh one.
        QObject::connect(window_, &KestrovaPrint::unloaded, window_, [this] { window_ = nullptr; });
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void PrintCommand::closeWindow() {
    if (window_)
        delete window_.data();
}

} // namespace printing
