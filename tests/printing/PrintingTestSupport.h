#pragma once

#include "printing/ReportPreview.h"

#include <QString>
#include <vector>

namespace printing_test {

// Copies a report file shipped with the organizer (e.g. "kestph.rpt") into the current directory.
void copyShippedReport(const QString& fileName);

// Writes a text file into the current directory; returns its absolute path.
QString writeFile(const QString& fileName, const QByteArray& content);

// The text of a PDF file as pdftotext reads it.
QString pdfText(const QString& pdfPath);

// The report preview windows that are open, and closing them all (deleted at once).
std::vector<printing::ReportPreview*> openPreviews();
void closePreviews();

} // namespace printing_test
