#pragma once

#include "printing/ReportDocument.h"
#include "printing/ReportRecords.h"

#include <QString>
#include <memory>
#include <optional>

namespace printing {

// Destination codes of a report run.
inline constexpr int kDestinationScreen = 0;
inline constexpr int kDestinationPrinter = 1;

// The content of a report file, filled from the organizer database. Null, with a message for the user
// naming the problem and the file, when it cannot be made.
std::shared_ptr<const ReportContent> prepareReport(const ReportDatabase& database,
                                                   const QString& reportFilePath, QString& problem);

// A report file read, and the organizer database checked, for a run beside the window's thread. None,
// with a message for the user naming the problem and the file, when the report cannot be run.
std::optional<ReportSource> prepareReportSource(const ReportDatabase& database, const QString& reportFilePath,
                                                QString& problem);

// Why a report file cannot be run, as every place that runs one says it: the file, then the reason.
QString cannotBeRunMessage(const QString& reportFilePath, const QString& reason);

// Runs a report file: destination 1 prints it on the system's default printer, 0 shows it in a preview
// window that is not modal. Either way the records are read, laid out and printed beside the window's
// thread, in a window that shows the progress and offers Stop. Every failure is shown in an error message
// naming the problem and the file. True when the printing started or the preview was shown.
bool run(const ReportDatabase& database, const QString& reportFilePath, int destination);

// Renders a report file to a PDF file; false, with the problem for the user, when it cannot.
bool renderReportToPdf(const ReportDatabase& database, const QString& reportFilePath, const QString& pdfPath,
                       QString& problem);

} // namespace printing
