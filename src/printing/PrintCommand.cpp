#include "printing/PrintCommand.h"

#include "ui/MainState.h"
#include "ui/Module.h"

#include <QCoreApplication>
#include <QMainWindow>

namespace printing {

PrintCommand::PrintCommand(ui::MainState& state) : state_(state) {}

PrintCommand::~PrintCommand() {
    closeWindow();
}

void PrintCommand::run() {
    state_.source(state_.currentModule()).storeFieldNow("printflag", "1");
    showWindow();
}

void PrintCommand::showWindow() {
    if (!window_) {
        ui::MainState* state = &state_;
        // Asked at each Print, never kept: the file may be let go while the window is open.
        const auto database = [state]() -> std::optional<ReportDatabase> {
            if (state->databaseLetGo()) {
                state->tellNoLongerInUse(QCoreApplication::translate("printing::PrintCommand", "printed"));
                return std::nullopt;
            }
            return ReportDatabase{state->connection().get(), state->databaseFile()};
        };
        window_ = new KestrovaPrint(database, state_.folderPath(), [state] {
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
