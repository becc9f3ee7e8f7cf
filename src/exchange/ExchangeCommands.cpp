#include "exchange/ExchangeCommands.h"

#include "exchange/Export.h"
#include "exchange/ExportChooser.h"
#include "exchange/FileNames.h"
#include "exchange/Import.h"
#include "exchange/ImportReading.h"
#include "exchange/ImportSummaryWindow.h"
#include "store/Settings.h"
#include "ui/LocalPath.h"
#include "ui/MainState.h"
#include "ui/Toolkit.h"

#include <QApplication>
#include <QDir>
#include <memory>

namespace exchange {
namespace {

// A cursor of its own for as long as the file is read or written.
class OverrideCursor {
public:
    explicit OverrideCursor(Qt::CursorShape shape) { QApplication::setOverrideCursor(shape); }
    ~OverrideCursor() { QApplication::restoreOverrideCursor(); }
    OverrideCursor(const OverrideCursor&) = delete;
    OverrideCursor& operator=(const OverrideCursor&) = delete;
};

QString filterOf(formats::Format format) {
    switch (format) {
    case formats::Format::VCard:
        return QCoreApplication::translate("exchange::ExchangeCommands", "vCard files (*.vcf *.vcard)");
    case formats::Format::ICalendar:
        return QCoreApplication::translate("exchange::ExchangeCommands", "iCalendar files (*.ics *.ical)");
    case formats::Format::Csv:
        return QCoreApplication::translate("exchange::ExchangeCommands", "CSV files (*.csv)");
    }
    return {};
}

QString allFiles() {
    return QCoreApplication::translate("exchange::ExchangeCommands", "All files (*)");
}

QStringList importFilters() {
    // The content decides the format, so every file can be chosen; the first filter shows the usual ones.
    return {QCoreApplication::translate(
                "exchange::ExchangeCommands",
                "Address books, calendars and tables (*.vcf *.vcard *.ics *.ical *.csv *.txt)"),
            filterOf(formats::Format::VCard), filterOf(formats::Format::ICalendar),
            filterOf(formats::Format::Csv), allFiles()};
}

} // namespace

ExchangeCommands::ExchangeCommands(ui::MainState& state) : state_(state) {}

ExchangeCommands::~ExchangeCommands() {
    delete reading_.data();
}

bool ExchangeCommands::isImporting() const {
    return !reading_.isNull();
}

bool ExchangeCommands::readyFor(const QString& action) {
    if (!state_.databaseUsable()) {
        ui::msgBox(QCoreApplication::translate("exchange::ExchangeCommands",
                                               "No organizer database is open, so there is nothing to %1.")
                       .arg(action),
                   ui::OkOnly, ui::kErrorTitle);
        return false;
    }
    if (state_.isEditing()) {
        const ui::Module module = state_.editState().module;
        const QString what = state_.editState().mode == ui::EditMode::Adding
                                 ? QCoreApplication::translate("exchange::ExchangeCommands", "adding")
                                 : QCoreApplication::translate("exchange::ExchangeCommands", "changing");
        ui::msgBox(QCoreApplication::translate(
                       "exchange::ExchangeCommands",
                       "You are %1 an entry of the %2. Choose Save to keep it or Cancel to drop it, "
                       "then %3 again.")
                       .arg(what, ui::tabCaptionText(module), action),
                   ui::OkOnly, ui::kErrorTitle);
        return false;
    }
    return true;
}

bool ExchangeCommands::stillUsable(const QString& nothingWas) {
    // The file may have been let go while a dialog waited for the user.
    if (state_.databaseUsable())
        return true;
    state_.tellNoLongerInUse(nothingWas);
    return false;
}

bool ExchangeCommands::writePendingChanges() {
    // A change made while browsing (a Paste) goes in first, as a move off the record would write it: the
    // import reads the tables again and the export writes what the window shows.
    // A write the disk refuses has been reported by the record source itself.
    for (ui::Module module : ui::kModules)
        if (!state_.source(module).close())
            return false;
    return true;
}

void ExchangeCommands::runImport() {
    if (!readyFor(QCoreApplication::translate("exchange::ExchangeCommands", "import")))
        return;
    const QString chosen = ui::toolkit().chooseFileToOpen(
        QCoreApplication::translate("exchange::ExchangeCommands", "Import Entries"), state_.folderPath(),
        importFilters());
    if (chosen.isEmpty() ||
        !stillUsable(QCoreApplication::translate("exchange::ExchangeCommands", "imported")) ||
        !writePendingChanges())
        return;
    readBesideTheWindow(chosen, formats::captionsOf(store::readSettings(*state_.connection())));
}

void ExchangeCommands::readBesideTheWindow(const QString& chosen, formats::Captions captions) {
    // One import at a time: the progress window keeps the menu out of reach meanwhile.
    delete reading_.data();
    reading_ = new ImportReading(
        state_.window(), chosen, std::move(captions), [this](ReadImport read) { addRead(std::move(read)); },
        [this] {
            if (reading_)
                reading_->deleteLater();
            reading_ = nullptr;
        },
        &state_);
}

void ExchangeCommands::addRead(ReadImport read) {
    // The file may have been let go of while it was read (its whole-file check failed): that was told.
    if (!state_.databaseWritable())
        return;
    formats::ImportSummary summary;
    {
        const OverrideCursor waiting(Qt::WaitCursor);
        summary = addReadImport(*state_.connection(), std::move(read));
        if (summary.succeeded())
            showImported(summary);
    }
    if (summary.succeeded() && ImportSummaryWindow::needed(summary)) {
        ImportSummaryWindow window(std::move(summary), state_.window());
        ui::toolkit().execDialog(window);
        return;
    }
    ui::msgBox(QString::fromStdString(formats::summaryText(summary)).trimmed(), ui::OkOnly,
               summary.succeeded() ? ui::kConfirmationTitle : ui::kErrorTitle);
}

void ExchangeCommands::showImported(const formats::ImportSummary& summary) {
    for (ui::Module module : ui::kModules) {
        const store::Table table = ui::moduleInfo(module).table;
        const auto added = static_cast<long>(summary.addedTo(table));
        if (added == 0)
            continue;
        // The source reads the table's rows again and stands on the first new entry.
        store::RecordSource& source = state_.source(module);
        source.refresh();
        source.setAbsolutePosition(source.recordCount() - added);
    }
    state_.showRecordCount(state_.currentModule());
}

void ExchangeCommands::runExport() {
    if (!readyFor(QCoreApplication::translate("exchange::ExchangeCommands", "export")))
        return;
    ExportChooser chooser(state_.currentModule(), state_.window());
    if (ui::toolkit().execDialog(chooser) != QDialog::Accepted ||
        !stillUsable(QCoreApplication::translate("exchange::ExchangeCommands", "exported")))
        return;
    const store::Table table = ui::moduleInfo(chooser.module()).table;
    const formats::Format format = chooser.format();
    const QString proposed =
        QDir(state_.folderPath()).filePath(QString::fromStdString(proposedExportName(table, format)));
    const QString chosen = ui::toolkit().chooseFileToSave(
        QCoreApplication::translate("exchange::ExchangeCommands", "Export Entries"), proposed,
        {filterOf(format), allFiles()});
    if (chosen.isEmpty() ||
        !stillUsable(QCoreApplication::translate("exchange::ExchangeCommands", "exported")) ||
        !writePendingChanges())
        return;
    formats::ExportSummary summary;
    {
        const OverrideCursor waiting(Qt::WaitCursor);
        summary = exportModule(*state_.connection(), table, format, ui::localPath(chosen));
    }
    ui::msgBox(QString::fromStdString(formats::summaryText(summary)).trimmed(), ui::OkOnly,
               summary.succeeded() ? ui::kConfirmationTitle : ui::kErrorTitle);
}

} // namespace exchange
