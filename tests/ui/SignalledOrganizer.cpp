// The organizer in a test's folder, left with a confirmed setting, an unconfirmed one (the Options window
// open) and a pending edit; it prints "ready" and waits to be ended. The argument says how it stands
// when it prints "ready":
//   (none)       as above;
//   --full-disk  and the disk under the folder is full from then on, so nothing more can be written;
//   --box-open   and a message box is open (File, Export... refused during the edit);
// and a line "close" on its standard input closes the main window as the user does.
#include "mainwindow/EndSignals.h"
#include "mainwindow/StartUp.h"
#include "options/KestrovaCustom.h"
#include "options/OptionsController.h"
#include "support/FaultyDisk.h"

#include <QApplication>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

void sayReady() {
    std::puts("ready");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (!mainwindow::CleanEnd::install())
        return 2;
    // Only connections opened after this can be failed.
    testing_support::FaultyDisk::install();
    // Owned by the event loop as in the organizer's own start, so the window's teardown is the real one.
    mainwindow::KestrovaMain* window = mainwindow::startOrganizer(std::filesystem::current_path()).release();
    window->setAttribute(Qt::WA_DeleteOnClose);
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

    std::optional<testing_support::FaultyDisk::Fault> fullDisk;
    if (mode == QLatin1String("--full-disk"))
        fullDisk.emplace(std::filesystem::current_path(), ENOSPC);

    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, window, [window, &commands] {
        char line[64] = {};
        const auto count = ::read(STDIN_FILENO, line, sizeof line - 1);
        if (count <= 0)
            commands.setEnabled(false); // the test let go of the input
        else if (QByteArray(line).startsWith("close"))
            window->close();
    });

    if (mode == QLatin1String("--box-open")) {
        QTimer::singleShot(0, window, [window] {
            // Said from inside the box's own event loop, once it is open.
            QTimer::singleShot(0, &sayReady);
            window->actions().exportEntries->trigger();
        });
    } else {
        sayReady();
    }
    return app.exec();
}
