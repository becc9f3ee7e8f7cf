#pragma once

#include "ui/MainState.h"

#include <QList>
#include <QPointer>

namespace options {

class KestrovaCustom;

// Owns the Options window for the main window's lifetime: loads it hidden, shows it on the Options
// command, applies the settings at start-up, and writes them to the Config record when the window
// unloads.
class OptionsController {
public:
    explicit OptionsController(ui::MainState& state);
    ~OptionsController();
    OptionsController(const OptionsController&) = delete;
    OptionsController& operator=(const OptionsController&) = delete;

    // Loads the window hidden over the state's settings, its controls showing them. Nothing when it is
    // loaded.
    void load();
    // Start-up: captions, the Search tab's boxes and method, the startup tab, the window's own controls.
    void applyAtStartUp();
    // The Options command: shows the window (not modal), then sets the deletion box from the setting.
    void showOptions();
    // OK: writes the settings, applies captions, boxes and method, brings the main window to the front
    // and hides this window; when the file refuses the settings, the user is told and this window stays.
    void okCommand();
    // Unloads the window and writes the settings to the Config record; a write the file refuses is
    // reported unless report is Quiet (the program is ending).
    void unload(ui::MainState::FailureReport report = ui::MainState::FailureReport::Tell);

    // Writes the settings to the Config record now. A refusal is reported as a record Save's is, and
    // the settings stay as they are for the next try. Nothing is written, or said, once the file was
    // let go. False when the file refused them.
    bool writeSettings(ui::MainState::FailureReport report = ui::MainState::FailureReport::Tell);

    bool isLoaded() const;
    KestrovaCustom* window() const;

private:
    void create();

    ui::MainState& state_;
    QPointer<KestrovaCustom> window_;
    // Windows closed from their frame that have not gone yet.
    QList<QPointer<KestrovaCustom>> closing_;
};

} // namespace options
