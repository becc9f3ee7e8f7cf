/*
 * Carries the stored settings into the main window's display and picks the opening tab, reading
 * both through MainState and writing no setting back.
 */
#include "options/MainWindowSettings.h"

namespace options {

void applyToMainWindow(ui::MainState& state) {
    ui::SettingsDisplay* display = state.settingsDisplay();
    if (!display)
        return;
    const store::Settings& settings = state.settings();
    std::array<QString, 4> captions;
    // Position alone ties a stored caption to its place in the display, so the order must stay the
    // same.
    for (std::size_t i = 0; i < captions.size(); ++i)
        captions[i] = QString::fromStdString(settings.captions[i]);
    display->showCaptions(captions);
    for (ui::Module module : ui::kModules)
        if (settings.searches(ui::moduleInfo(module).table))
            display->tickSearchedModule(module);
    // With None the display keeps the method it already shows.
    if (const store::SearchMethod method = settings.searchMethod(); method != store::SearchMethod::None)
        display->selectSearchMethod(method);
}

void selectStartupTab(ui::MainState& state) {
    for (ui::Module module : ui::kModules)
        if (state.settings().opensOn(ui::moduleInfo(module).table))
            state.setCurrentTab(ui::tabOf(module));
}

} // namespace options
