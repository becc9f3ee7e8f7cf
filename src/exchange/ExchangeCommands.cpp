#include "exchange/ExchangeCommands.h"

#include "exchange/Export.h"
#include "exchange/ExportChooser.h"
#include "exchange/FileNames.h"
#include "exchange/Import.h"
#include "store/Settings.h"
#include "ui/LocalPath.h"
#include "ui/MainState.h"
#include "ui/Toolkit.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>
#include <climits>
#include <memory>
#include <mutex>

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

// Notes that the window it watches was closed.
class CloseWatch : public QObject {
public:
    explicit CloseWatch(QObject* window) {
        if (window)
            window->installEventFilter(this);
    }
    bool closed() const { return closed_; }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close)
            closed_ = true;
        return QObject::eventFilter(watched, event);
    }

private:
    bool closed_ = false;
};

// How long a reading runs before its progress window shows.
constexpr qint64 kProgressAfterMs = 200;

QString filterOf(Format format) {
    switch (format) {
    case Format::VCard:
        return QStringLiteral("vCard files (*.vcf *.vcard)");
    case Format::ICalendar:
        return QStringLiteral("iCalendar files (*.ics *.ical)");
    case Format::Csv:
        return QStringLiteral("CSV files (*.csv)");
    }
    return {};
}

const QString kAllFiles = QStringLiteral("All files (*)");

QStringList importFilters() {
    // The content decides the format, so every file can be chosen; the first filter shows the usual ones.
    return {QStringLiteral("Address books, calendars and tables (*.vcf *.vcard *.ics *.ical *.csv *.txt)"),
            filterOf(Format::VCard), filterOf(Format::ICalendar), filterOf(Format::Csv), kAllFiles};
}

} // namespace

ExchangeCommands::ExchangeCommands(ui::MainState& state) : state_(state) {}

bool ExchangeCommands::readyFor(const QString& action) {
    if (!state_.databaseUsable()) {
        ui::msgBox(QStringLiteral("No organizer database is open, so there is nothing to %1.").arg(action),
                   ui::OkOnly, ui::kErrorTitle);
        return false;
    }
    if (state_.isEditing()) {
        const ui::Module module = state_.editState().module;
        const QString what = state_.editState().mode == ui::EditMode::Adding ? QStringLiteral("adding")
                                                                             : QStringLiteral("changing");
        ui::msgBox(
            QStringLiteral("You are %1 an entry of the %2. Choose Save to keep it or Cancel to drop it, "
                           "then %3 again.")
                .arg(what, ui::moduleInfo(module).tabCaption, action),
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
    if (!readyFor(QStringLiteral("import")))
        return;
    const QString chosen = ui::toolkit().chooseFileToOpen(QStringLiteral("Import Entries"),
                                                          state_.folderPath(), importFilters());
    if (chosen.isEmpty() || !stillUsable(QStringLiteral("imported")) || !writePendingChanges())
        return;
    std::optional<ReadImport> read =
        readBesideTheWindow(chosen, captionsOf(store::readSettings(*state_.connection())));
    if (!read)
        return;
    ImportSummary summary;
    {
        const OverrideCursor waiting(Qt::WaitCursor);
        summary = addReadImport(*state_.connection(), std::move(*read));
        if (summary.succeeded())
            showImported(summary);
    }
    ui::msgBox(QString::fromStdString(summaryText(summary)).trimmed(), ui::OkOnly,
               summary.succeeded() ? ui::kConfirmationTitle : ui::kErrorTitle);
}

std::optional<ReadImport> ExchangeCommands::readBesideTheWindow(const QString& chosen, Captions captions) {
    struct Reading {
        std::mutex mutex;
        std::optional<ReadImport> result;
    };
    if (reader_.joinable())
        reader_.join();
    auto reading = std::make_shared<Reading>();
    reader_ = std::jthread([reading, file = ui::localPath(chosen), captions = std::move(captions)] {
        ReadImport read = readImportFile(file, captions);
        const std::lock_guard lock(reading->mutex);
        reading->result = std::move(read);
    });
    const auto finished = [&reading] {
        const std::lock_guard lock(reading->mutex);
        return reading->result.has_value();
    };

    const OverrideCursor busy(Qt::BusyCursor);
    QProgressDialog progress(QStringLiteral("Reading \"%1\"...").arg(QFileInfo(chosen).fileName()),
                             QStringLiteral("Cancel"), 0, 0, state_.window());
    progress.setObjectName(QStringLiteral("ImportProgress"));
    progress.setWindowTitle(QStringLiteral("Import Entries"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(INT_MAX); // shown below, not by its own timer
    // The window closing while the file is read (the program is ending) cancels the import too.
    const CloseWatch window(state_.window());
    QElapsedTimer clock;
    clock.start();
    while (!finished() && !progress.wasCanceled() && !window.closed()) {
        if (!progress.isVisible() && clock.elapsed() >= kProgressAfterMs)
            progress.show();
        // Until the progress window shows and takes the input, what the user types or clicks waits, so
        // nothing changes in the window the import is about to add to.
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec(progress.isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    }
    if (progress.wasCanceled() || window.closed() || !finished())
        return std::nullopt; // cancelled: the reading ends unseen and nothing is added
    reader_.join();
    return std::move(reading->result);
}

void ExchangeCommands::showImported(const ImportSummary& summary) {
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
    if (!readyFor(QStringLiteral("export")))
        return;
    ExportChooser chooser(state_.currentModule(), state_.window());
    if (ui::toolkit().execDialog(chooser) != QDialog::Accepted || !stillUsable(QStringLiteral("exported")))
        return;
    const store::Table table = ui::moduleInfo(chooser.module()).table;
    const Format format = chooser.format();
    const QString proposed =
        QDir(state_.folderPath()).filePath(QString::fromStdString(proposedExportName(table, format)));
    const QString chosen = ui::toolkit().chooseFileToSave(QStringLiteral("Export Entries"), proposed,
                                                          {filterOf(format), kAllFiles});
    if (chosen.isEmpty() || !stillUsable(QStringLiteral("exported")) || !writePendingChanges())
        return;
    ExportSummary summary;
    {
        const OverrideCursor waiting(Qt::WaitCursor);
        summary = exportModule(*state_.connection(), table, format, ui::localPath(chosen));
    }
    ui::msgBox(QString::fromStdString(summaryText(summary)).trimmed(), ui::OkOnly,
               summary.succeeded() ? ui::kConfirmationTitle : ui::kErrorTitle);
}

} // namespace exchange
