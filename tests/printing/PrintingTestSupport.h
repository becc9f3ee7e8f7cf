#pragma once

#include "printing/KestrovaPrint.h"
#include "printing/ReportPreview.h"
#include "printing/ReportRecords.h"

#include <QString>
#include <memory>
#include <vector>

namespace printing_test {

// The organizer database of the current folder, opened as the organizer opens it at start-up (none
// when the file cannot be used) and kept open while this lives.
class OpenedDatabase {
public:
    OpenedDatabase();
    const printing::ReportDatabase& database() const { return database_; }
    operator const printing::ReportDatabase&() const { return database_; }
    // The same database for the Print window, which asks for it at each Print.
    operator printing::KestrovaPrint::DatabaseNow() const {
        return [database = database_] { return std::optional(database); };
    }

private:
    std::shared_ptr<store::Connection> connection_;
    printing::ReportDatabase database_;
};

// Copies a report file shipped with the organizer (e.g. "kestph.rpt") into the current directory.
void copyShippedReport(const QString& fileName);

// Writes a text file into the current directory; returns its absolute path.
QString writeFile(const QString& fileName, const QByteArray& content);

// The text of a PDF file as pdftotext reads it.
QString pdfText(const QString& pdfPath);

// The report preview windows that are open, and closing them all (deleted at once).
std::vector<printing::ReportPreview*> openPreviews();
// Waits, handling events as the window does, until a preview's work (its layout or a save) has ended.
// False when it did not end within the time.
bool waitUntilIdle(const printing::ReportPreview& preview, int milliseconds = 30000);
void closePreviews();

} // namespace printing_test
