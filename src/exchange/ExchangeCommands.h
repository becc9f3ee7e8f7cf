#pragma once

#include "exchange/Import.h"

#include <QPointer>
#include <QString>

namespace ui {
class MainState;
}

namespace exchange {

class ImportReading;

// The main window's File, Import... and File, Export... commands, over the window's own database
// connection and record sources.
class ExchangeCommands {
public:
    explicit ExchangeCommands(ui::MainState& state);
    // Stops a reading still running; its result is dropped.
    ~ExchangeCommands();
    ExchangeCommands(const ExchangeCommands&) = delete;
    ExchangeCommands& operator=(const ExchangeCommands&) = delete;

    // Asks for a file and adds its entries at the end of their modules, all or none. Each module that
    // received entries shows the first of them, the record count follows, and a summary says what was
    // added, skipped or shortened; a file that cannot be imported is named with its fault and nothing is
    // written. Refused while an entry is being changed or added, so nothing typed is lost. The file is
    // read on a worker while the window keeps painting (ImportReading) and the entries are added once
    // it has been read, after runImport returned; a reading that takes more than a moment shows a
    // progress window whose Cancel ends the import with nothing added.
    void runImport();
    // Whether a file chosen for import is still being read.
    bool isImporting() const;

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
    void showImported(const formats::ImportSummary& summary);
    // Reads the chosen file on a worker; addRead follows on this thread unless the user cancelled.
    void readBesideTheWindow(const QString& chosen, formats::Captions captions);
    // Adds what was read, when the database can still be written, and says what happened.
    void addRead(ReadImport read);

    ui::MainState& state_;
    QPointer<ImportReading> reading_;
};

} // namespace exchange
