#include "options/OptionsController.h"

#include "options/KestrovaCustom.h"
#include "options/MainWindowSettings.h"

#include <QMainWindow>

namespace options {

OptionsController::OptionsController(ui::MainState& state) : state_(state) {}

OptionsController::~OptionsController() {
    unload(ui::MainState::FailureReport::Quiet);
}

KestrovaCustom* OptionsController::window() const {
    return window_;
}

bool OptionsController::isLoaded() const {
    return !window_.isNull();
}

void OptionsController::load() {
    if (window_)
        return;
    create();
    // A window loaded again after a close from its frame shows what is stored, as at start-up.
    window_->selectControlsFromSettings();
    window_->setDeletionBoxFromSetting();
}

void OptionsController::create() {
    window_ = new KestrovaCustom(state_.settings());
    QObject::connect(window_, &KestrovaCustom::okPressed, window_, [this] { okCommand(); });
    QObject::connect(window_, &KestrovaCustom::unloadedByClose, window_, [this] {
        // The window deletes itself; the next Options command loads a fresh one.
        writeSettings();
        closing_.append(window_);
        window_ = nullptr;
    });
}

void OptionsController::applyAtStartUp() {
    if (!window_)
        create();
    applyToMainWindow(state_);
    selectStartupTab(state_);
    if (window_)
        window_->selectControlsFromSettings();
}

void OptionsController::showOptions() {
    load();
    window_->show();
    window_->raise();
    window_->activateWindow();
    window_->setDeletionBoxFromSetting();
}

void OptionsController::okCommand() {
    // Confirmed settings reach the file at once, so no way the program ends can lose them. Settings the
    // file refused stay as typed, with this window open for OK to be tried again.
    const bool written = writeSettings();
    QMainWindow* main = state_.window();
    if (main && written) {
        main->show();
        main->raise();
        main->activateWindow();
    }
    applyToMainWindow(state_);
    if (main)
        main->update();
    if (window_ && written)
        window_->hide();
}

bool OptionsController::writeSettings(ui::MainState::FailureReport report) {
    // A file let go was reported when it was; there is nothing to write into and nothing more to say.
    if (!state_.databaseWritable())
        return true;
    const store::SettingsWrite write = store::writeSettings(*state_.connection(), state_.settings());
    if (!write && report == ui::MainState::FailureReport::Tell)
        state_.reportWriteFailure(write.problem);
    return write.written();
}

void OptionsController::unload(ui::MainState::FailureReport report) {
    delete window_.data();
    window_ = nullptr;
    for (const QPointer<KestrovaCustom>& closed : std::as_const(closing_))
        delete closed.data();
    closing_.clear();
    writeSettings(report);
}

} // namespace options
