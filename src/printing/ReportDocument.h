#pragma once

#include "printing/ReportDefinition.h"
#include "printing/ReportRecords.h"

#include <QString>
#include <QTextDocument>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPagedPaintDevice;
class QPrinter;

namespace printing {

// The user's captions of the custom fields: CustomPhT, CustomPhB, CustomCal, CustomJour.
using CustomCaptions = std::array<std::string, 4>;

// The printable document of a report: the title, then the records. The full layout gives each record a
// block of "Label: value" lines with the report's headings between them and a line between records; the
// list layout gives each record one row of a table whose header row of labels repeats on every page.
// Fields without text are left out (in a list, a column no record fills), and so are a heading with no
// field after it and a record with no text at all. A label's {caption} is the user's caption of its
// custom field ("Custom" without captions). Every text goes in as plain text, so nothing in a title,
// label or value is ever taken as markup.
std::unique_ptr<QTextDocument>
buildReportDocument(const ReportDefinition& report, const std::vector<ReportRecord>& records,
                    const std::optional<CustomCaptions>& captions = std::nullopt);

// How a document is laid out on pages: every record kept on one page where it fits, or as the text flows.
enum class Pagination { KeepRecordsWhole, AsTheTextFlows };

// A copy of a document laid out on the pages of a printing device, with page breaks put before every record
// that would otherwise be split between two pages (a record taller than a page still is), and the labels
// of a list above its rows on every page.
std::unique_ptr<QTextDocument> paginatedDocument(const QTextDocument& document, QPagedPaintDevice& device,
                                                 Pagination pagination = Pagination::KeepRecordsWhole);

// Prints a document on a printer (or PDF writer), every record on one page as paginatedDocument lays them
// out, with the page number at the foot of each page. False when the printer cannot be painted on.
bool printDocument(const QTextDocument& document, QPrinter& printer);

// The first and last page (from 0) of each record of a paginated document, in order.
std::vector<std::pair<int, int>> recordPages(const QTextDocument& paginated);

// Writes a document to a PDF file. An existing file is replaced only by a new one written whole.
// False, with the problem for the user, when it could not be written.
bool writeDocumentPdf(const QTextDocument& document, const QString& pdfPath, QString& problem);

} // namespace printing
