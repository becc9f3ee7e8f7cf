// The organizer in a test's folder, left with a confirmed setting, an unconfirmed one and a pending edit;
// it prints "ready" and waits for a signal.
#include "mainwindow/EndSignals.h"
#include "mainwindow/StartUp.h"
#include "options/KestrovaCustom.h"
#include "options/OptionsController.h"

#include <QApplication>
#include <QLineEdit>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (!mainwindow::CleanEnd::install())
        return 2;
    auto window = mainwindow::startOrganizer(std::filesystem::current_path());
    window->show();

    options::OptionsController& options = window->optionsController();
    options.showOptions();
    options.window()->captionField(store::Caption::Journal)->setText("Confirmed with OK");
    options.window()->okButton()->click();
    options.showOptions();
    options.window()->captionField(store::Caption::Calendar)->setText("Not confirmed");

    window->state().setCurrentTab(ui::tabOf(ui::Module::Calendar));
    window->actions().edit->trigger();
    window->findChild<QLineEdit*>("TextCalendarEvent")->setText("Typed before the signal");

    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}
