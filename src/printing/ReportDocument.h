#pragma once

#include "printing/ReportDefinition.h"
#include "printing/ReportRecords.h"

#include <QString>
#include <QTextDocument>
#include <memory>
#include <vector>

namespace printing {

// The printable document of a report: the title, then one block per record with a "Label: value" line
// per field and the report's headings between them. Every text goes in as plain text, so nothing in a
// title, label or value is ever taken as markup.
std::unique_ptr<QTextDocument> buildReportDocument(const ReportDefinition& report,
                                                   const std::vector<ReportRecord>& records);

// Writes a document to a PDF file. An existing file is replaced only by a new one written whole.
// False, with the problem for the user, when it could not be written.
bool writeDocumentPdf(const QTextDocument& document, const QString& pdfPath, QString& problem);

} // namespace printing
