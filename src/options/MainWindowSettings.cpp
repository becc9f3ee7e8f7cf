#include "options/MainWindowSettings.h"

#include <QAbstractButton>
#include <QLabel>

namespace options {
namespace {

bool isSet(ui::SettingsAccess& settings, const QString& control, QLatin1String value) {
    return ui::trimBlanks(settings.settingText(control)) == value;
}

void select(ui::MainState& state, const QString& control) {
    if (auto* button = qobject_cast<QAbstractButton*>(state.control(control)))
        button->setChecked(true);
}

} // namespace

void applyToMainWindow(ui::MainState& state, ui::SettingsAccess& settings) {
    const std::pair<QString, QString> captions[] = {
        {"Label15", "Custom1"}, {"Label17", "Custom2"}, {"Label18", "Custom3"}, {"Label21", "Custom4"}};
    for (const auto& [label, caption] : captions)
        if (auto* shown = qobject_cast<QLabel*>(state.control(label)))
            shown->setText(settings.settingText(caption) + QLatin1Char(':'));

    const std::pair<QString, QString> boxes[] = {
        {"Check1", "Text4"}, {"Check2", "Text5"}, {"Check3", "Text6"}};
    for (const auto& [box, setting] : boxes)
        if (isSet(settings, setting, QLatin1String("true")))
            select(state, box);

    if (isSet(settings, QStringLiteral("Text7"), QLatin1String("true1")))
        select(state, QStringLiteral("Option1"));
    if (isSet(settings, QStringLiteral("Text7"), QLatin1String("true2")))
        select(state, QStringLiteral("Option2"));
}

void selectStartupTab(ui::MainState& state, ui::SettingsAccess& settings) {
    const std::pair<QString, int> startups[] = {{"Text1", ui::tabOf(ui::Module::Phone)},
                                                {"Text2", ui::tabOf(ui::Module::Calendar)},
                                                {"Text3", ui::tabOf(ui::Module::Journal)}};
    for (const auto& [setting, tab] : startups)
        if (isSet(settings, setting, QLatin1String("true")))
            state.setCurrentTab(tab);
}

} // namespace options
