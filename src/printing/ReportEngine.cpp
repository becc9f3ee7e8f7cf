/*
 * Takes a report file and the organizer database to a print job, a preview window, a PDF file or
 * content in memory. All of these begin with prepareReportSource, which parses the file, checks
 * the database and copies what the later steps need. run hands that source to a window, while
 * prepareReport reads the records itself, and renderReportToPdf lays out and writes what that
 * returns. Failures travel up as text in problem, and run puts them in a message box.
 */
#include "printing/ReportEngine.h"

#include "printing/ReportDefinition.h"
#include "printing/ReportDocument.h"
#include "printing/ReportPages.h"
#include "printing/ReportPreview.h"
#include "printing/ReportPrinting.h"
#include "printing/ReportRecords.h"
#include "store/Settings.h"
#include "ui/LocalPath.h"
#include "ui/Toolkit.h"

#include <QCoreApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <filesystem>

namespace printing {
namespace {

void showError(const QString& message) {
    ui::msgBox(message, ui::OkOnly, ui::kErrorTitle);
}

// Starts printing a report on the system's default printer beside the window's thread; false, with the
// problem for the user, when there is no printer to print on.
bool startPrinting(ReportSource source, const QString& reportFilePath, QString& problem) {
    // With no default printer Qt gives a null object here, not an error, so it is tested before a
    // QPrinter is made from it.
    const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
    if (printerInfo.isNull()) {
        problem = QCoreApplication::translate(
                      "printing::ReportEngine",
                      "The report file \"%1\" cannot be printed: no printer is available. Choose "
                      "Screen to see the report; from there it can be saved as a PDF file.")
                      .arg(reportFilePath);
        return false;
    }
    auto printer = std::make_unique<QPrinter>(printerInfo, QPrinter::HighResolution);
    printer->setDocName(QString::fromStdString(source.definition.title));
    // The printer's own margins, when it has none, are those QTextDocument::print gives a page.
    if (printer->pageLayout().margins(QPageLayout::Millimeter).isNull())
        printer->setPageMargins(QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter);
    if (!printer->isValid()) {
        problem =
            QCoreApplication::translate("printing::ReportEngine",
                                        "The report file \"%1\" could not be printed on the printer \"%2\".")
                .arg(reportFilePath, printerInfo.printerName());
        return false;
    }
    // The window receives the source and the printer for itself, so neither may be used here
    // afterwards. show() does not wait: true means the job was handed over, not that it has
    // finished.
    auto* printing = new ReportPrinting(std::move(source), std::move(printer), reportFilePath);
    printing->show();
    return true;
}

} // namespace

QString cannotBeRunMessage(const QString& reportFilePath, const QString& reason) {
    // Both texts go in with one arg call, so a "%2" inside the path stays as it is and is not
    // taken for the reason's place.
    return QCoreApplication::translate("printing::ReportEngine", "The report file \"%1\" cannot be run: %2.")
        .arg(reportFilePath, reason);
}

std::optional<ReportSource> prepareReportSource(const ReportDatabase& database, const QString& reportFilePath,
                                                QString& problem) {
    const ReportParse parse = readReportFile(ui::localPath(reportFilePath));
    if (!parse.definition) {
        problem = QCoreApplication::translate("printing::ReportEngine",
                                              "The report file \"%1\" cannot be used: %2.")
                      .arg(reportFilePath, QString::fromStdString(parse.problem));
        return std::nullopt;
    }
    // Only a ReportError becomes a message here; any other exception passes on to the caller.
    try {
        checkReportDatabase(database);
    } catch (const ReportError& failure) {
        problem = cannotBeRunMessage(reportFilePath, QString::fromStdString(failure.what()));
        return std::nullopt;
    }
    // The definition is copied because parse ends with this function. The connection is used only
    // once checkReportDatabase has passed.
    ReportSource source{*parse.definition, store::FileLayout::of(*database.connection), std::nullopt};
    // Without stored settings the captions stay unset, and the labels of custom fields then read
    // "Custom".
    if (const auto settings = store::readSettings(*database.connection))
        source.captions = settings->captions;
    return source;
}

std::shared_ptr<const ReportContent> prepareReport(const ReportDatabase& database,
                                                   const QString& reportFilePath, QString& problem) {
    const std::optional<ReportSource> source = prepareReportSource(database, reportFilePath, problem);
    if (!source)
        return nullptr;
    try {
        // The records are read on the calling thread, through the caller's connection, and are all
        // in memory before the content is made.
        const auto records = readReportRecords(source->definition, database);
        return std::make_shared<const ReportContent>(source->definition, records, source->captions);
    } catch (const ReportError& failure) {
        problem = cannotBeRunMessage(reportFilePath, QString::fromStdString(failure.what()));
        return nullptr;
    }
}

bool run(const ReportDatabase& database, const QString& reportFilePath, int destination) {
    // Checked before the file is opened, so a code such as 2 is reported whatever state the file
    // is in.
    if (destination != kDestinationPrinter && destination != kDestinationScreen) {
        showError(QCoreApplication::translate(
                      "printing::ReportEngine",
                      "The report file \"%1\" cannot be run: %2 is not a destination (use 1 for the "
                      "printer or 0 for the screen).")
                      .arg(reportFilePath)
                      .arg(destination));
        return false;
    }
    QString problem;
    std::optional<ReportSource> source = prepareReportSource(database, reportFilePath, problem);
    if (!source) {
        showError(problem);
        return false;
    }
    if (destination == kDestinationPrinter) {
        if (!startPrinting(std::move(*source), reportFilePath, problem)) {
            showError(problem);
            return false;
        }
        return true;
    }
    auto* preview = new ReportPreview(std::move(*source), reportFilePath, {defaultReportPageLayout(), 1200});
    preview->show();
    preview->raise();
    preview->activateWindow();
    return true;
}

bool renderReportToPdf(const ReportDatabase& database, const QString& reportFilePath, const QString& pdfPath,
                       QString& problem) {
    std::shared_ptr<const ReportContent> content = prepareReport(database, reportFilePath, problem);
    // Null content ends the expression before layOut, which needs content to work on, and problem
    // keeps the message from prepareReport.
    return content &&
           writeReportPdf(ReportPages::layOut(std::move(content), {defaultReportPageLayout(), 1200}), pdfPath,
                          problem);
}

} // namespace printing
