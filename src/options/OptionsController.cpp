#include "options/OptionsController.h"

#include "options/KestrovaCustom.h"
#include "options/MainWindowSettings.h"

#include <QMainWindow>

namespace options {

OptionsController::OptionsController(ui::MainState& state) : state_(state) {}

OptionsController::~OptionsController() {
    unload();
}

KestrovaCustom* OptionsController::window() const {
    return window_;
}

bool OptionsController::isLoaded() const {
    return !window_.isNull();
}

QString OptionsController::settingText(const QString& controlName) {
    load();
    return window_ ? window_->fieldText(controlName) : QString();
}

void OptionsController::load() {
    if (window_)
        return;
    window_ = new KestrovaCustom(state_.connection());
    QObject::connect(window_, &KestrovaCustom::okPressed, window_, [this] { okCommand(); });
    QObject::connect(window_, &KestrovaCustom::unloadedByClose, window_, [this] {
        // The window has written the record and deletes itself; the next reader loads a fresh one.
        closing_.append(window_);
        window_ = nullptr;
    });
}

void OptionsController::applyAtStartUp() {
    load();
    applyToMainWindow(state_, *this);
    selectStartupTab(state_, *this);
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
    QMainWindow* main = state_.window();
    if (main) {
        main->show();
        main->raise();
        main->activateWindow();
    }
    applyToMainWindow(state_, *this);
    if (main)
        main->update();
    if (window_)
        window_->hide();
}

void OptionsController::unload() {
    delete window_.data();
    window_ = nullptr;
    for (const QPointer<KestrovaCustom>& closed : std::as_const(closing_))
        delete closed.data();
    closing_.clear();
}

} // namespace options
