#pragma once

#include "ui/MainState.h"

#include <QList>
#include <QPointer>

namespace options {

class KestrovaCustom;

// Owns the Options window for the main window's lifetime: loads it hidden, shows it on the Options
// command, applies the stored settings at start-up, and unloads it, which writes the Config record.
// The rest of the organizer reads the settings through it.
class OptionsController : public ui::SettingsAccess {
public:
    explicit OptionsController(ui::MainState& state);
    ~OptionsController() override;

    // The text of a hidden or caption field of the Options window; loads the window hidden first when
    // it is not loaded.
    QString settingText(const QString& controlName) override;

    // Loads the window hidden; its record source reads the Config record. Nothing when it is loaded.
    void load();
    // Start-up: captions, the Search tab's boxes and method, the startup tab, the window's own controls.
    void applyAtStartUp();
    // The Options command: shows the window (not modal), then sets the deletion box from the setting.
    void showOptions();
    // OK: brings the main window to the front, applies captions, boxes and method, hides this window.
    void okCommand();
    // Unloads the window; its record source writes the Config record.
    void unload();

    bool isLoaded() const;
    KestrovaCustom* window() const;

private:
    ui::MainState& state_;
    QPointer<KestrovaCustom> window_;
    // Windows closed from their frame that have not gone yet.
    QList<QPointer<KestrovaCustom>> closing_;
};

} // namespace options
