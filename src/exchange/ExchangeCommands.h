#pragma once

#include "exchange/Import.h"

#include <QString>
#include <optional>
#include <thread>

namespace ui {
class MainState;
}

namespace exchange {

// The main window's File, Import... and File, Export... commands, over the window's own database
// connection and record sources.
class ExchangeCommands {
public:
    explicit ExchangeCommands(ui::MainState& state);
    ExchangeCommands(const ExchangeCommands&) = delete;
    ExchangeCommands& operator=(const ExchangeCommands&) = delete;

    // Asks for a file and adds its entries at the end of their modules, all or none. Each module that
    // received entries shows the first of them, the record count follows, and a summary says what was
    // added, skipped or shortened; a file that cannot be imported is named with its fault and nothing is
    // written. Refused while an entry is being changed or added, so nothing typed is lost. The file is
    // read on a worker while the window keeps painting; a reading that takes more than a moment shows a
    // progress window whose Cancel ends the import with nothing added.
    void runImport();

    // Asks which module to write in which format, then where, and writes the file; the summary or the
    // fault is shown. Refused while an entry is being changed or added, so the file never misses it.
    void runExport();

private:
    // Whether the command can go on: a database is open and no entry is being changed or added.
    // Otherwise says why and answers false.
    bool readyFor(const QString& action);
    // Whether the file is still in use after a dialog; otherwise says that nothing was done (nothingWas:
    // "imported") and answers false.
    bool stillUsable(const QString& nothingWas);
    // Writes every change pending while browsing; on a failure says why and answers false.
    bool writePendingChanges();
    void showImported(const ImportSummary& summary);
    // Reads the chosen file on a worker; none when the user cancelled.
    std::optional<ReadImport> readBesideTheWindow(const QString& chosen, Captions captions);

    ui::MainState& state_;
    // The worker of the last reading. A cancelled one goes on to its end, unseen; the next reading and
    // the window's end wait for it.
    std::jthread reader_;
};

} // namespace exchange
