#pragma once

#include "printing/ReportDefinition.h"
#include "printing/ReportRecords.h"

#include <QString>
#include <QTextDocument>
#include <QTextLength>
#include <QVector>
#include <array>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

class QTextCursor;

namespace printing {

// The user's captions of the custom fields: CustomPhT, CustomPhB, CustomCal, CustomJour.
using CustomCaptions = std::array<std::string, 4>;

// Every block of a record carries the record's number (from 1); pagination finds a record's blocks by it.
inline constexpr int kRecordProperty = QTextFormat::UserProperty + 1;

// The texts of a report made ready for the page, and the pieces of its document: the title, then the
// records. The full layout gives each record a block of "Label: value" lines with the report's headings
// between them and a line between records; the list layout gives each record one row of a table under a
// header row of labels. Fields without text are left out (in a list, a column no record fills), and so are
// a heading with no field after it and a record with no text at all. A label's {caption} is the user's
// caption of its custom field ("Custom" without captions). Every text goes in as plain text, so nothing in
// a title, label or value is ever taken as markup. Plain data once made: any thread may read it.
class ReportContent {
public:
    ReportContent(const ReportDefinition& report, const std::vector<ReportRecord>& records,
                  const std::optional<CustomCaptions>& captions = std::nullopt);

    const QString& title() const { return title_; }
    bool isList() const { return list_; }
    // The records that are printed (those with text to show), in order.
    std::size_t recordCount() const { return list_ ? rows_.size() : lines_.size(); }

    // What an empty document of the report starts with: the title where asked (the first page's), then
    // what a report without records says or the list's row of labels.
    void insertOpening(QTextCursor& cursor, bool withTitle) const;
    // The printed records [first, last) (from 0) at the end of a document, in one edit so the layout runs
    // once for them all; the full layout puts the line between records before each after groupFirst, the
    // first record of the document. Where each record's text starts in the document, in order.
    std::vector<int> insertRecords(QTextCursor& cursor, std::size_t first, std::size_t last,
                                   std::size_t groupFirst) const;

    // The whole report as one document.
    std::unique_ptr<QTextDocument> wholeDocument() const;

private:
    void insertTitle(QTextCursor& cursor) const;
    void insertNothingToPrint(QTextCursor& cursor) const;
    void insertListHeader(QTextCursor& cursor) const;
    // An empty document's first block becomes the record's first.
    void insertRecord(QTextCursor& cursor, std::size_t record, bool lineBefore) const;

    // One line of a record in the full layout: a heading or a labelled field's value.
    struct Line {
        bool heading = false;
        QString label;
        QString value;
    };

    QString title_;
    bool list_ = false;
    bool marked_ = false;
    std::vector<std::vector<Line>> lines_;
    std::vector<QString> header_;
    std::vector<std::vector<QString>> rows_;
    QVector<QTextLength> widths_;
};

// A report file read and what its run needs of the organizer database, as copies, so that its records may
// be read on another thread.
struct ReportSource {
    ReportDefinition definition;
    store::FileLayout file;
    // The captions as last confirmed, so labels read as the user named the custom fields.
    std::optional<CustomCaptions> captions;
};

// The content of a report, its records read on a connection of the calling thread's own. A stop ends the
// read: the content then holds a beginning of the records, and stopped is set. Throws ReportError naming
// the file when it cannot be read.
std::shared_ptr<const ReportContent> readReportContent(const ReportSource& source, std::stop_token stop,
                                                       bool& stopped);

// The printable document of a report, the whole report in one document.
std::unique_ptr<QTextDocument>
buildReportDocument(const ReportDefinition& report, const std::vector<ReportRecord>& records,
                    const std::optional<CustomCaptions>& captions = std::nullopt);

} // namespace printing
