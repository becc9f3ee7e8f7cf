/*
 * Chooses what a report shows of its records and writes that into a QTextDocument. The
 * ReportContent constructor does the choosing once: it turns the records into ready texts, leaves
 * out what is blank, and keeps either table rows with column widths (list) or labelled lines
 * (full). The insert methods are const and write these texts through a cursor, insertOpening first
 * and then insertRecords, which can also be called for one range at a time. wholeDocument does
 * both in one go. The blocks holding a record's text carry its number as a property.
 */
#include "printing/ReportDocument.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>

namespace printing {
namespace {

// Used both for the text and for measuring it in columnWidths; if the two differed, the column
// shares would not fit the text.
constexpr qreal kBodyPointSize = 10;
constexpr qreal kTitlePointSize = 16;

// Line breaks inside a value stay inside its line's block, so the value reads as one entry.
QString plainValue(const std::string& value) {
    QString text = QString::fromStdString(value);
    // The pair has to go first: replaced one by one, "\r\n" would turn into two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // insertText would begin a new block at a newline. columnWidths splits at this same separator
    // to find the lines of a value.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

QTextCharFormat bodyFormat(bool bold = false) {
    QTextCharFormat format;
    format.setFontPointSize(kBodyPointSize);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return format;
}

// Line breaks count as blank too, so a value made of empty lines is treated as no value.
bool isBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Which of the four captions names a custom field.
std::optional<int> captionIndex(store::Table table, const std::string& field) {
    if (!isCustomField(table, field))
        return std::nullopt;
    // Phone uses two captions, 0 for the field Custom and 1 for its other custom fields; Planner
    // uses 2 and Journal 3. The numbers index CustomCaptions, so its order has to match.
    switch (table) {
    case store::Table::Phone:
        return store::equalsIgnoringCase(field, "Custom") ? 0 : 1;
    case store::Table::Planner:
        return 2;
    case store::Table::Journal:
        return 3;
    case store::Table::Config:
        break;
    }
    return std::nullopt;
}

// With the caption " Fax ", the label "Home {caption}" becomes "Home Fax". Without captions, or
// with a blank one, it becomes "Home Custom", the last word translated. Other labels come back as
// they are.
QString labelOf(const ReportDefinition& report, const ReportItem& item,
                const std::optional<CustomCaptions>& captions) {
    QString label = QString::fromStdString(item.text);
    if (!label.contains(QLatin1String(kCaptionMark.data(), static_cast<qsizetype>(kCaptionMark.size()))))
        return label;
    QString caption;
    // In an item of joined fields the first custom one decides the caption, even when its caption
    // turns out to be blank.
    for (const std::string& field : item.fields())
        if (const auto index = captionIndex(report.table, field); index && captions) {
            caption = QString::fromStdString((*captions)[*index]).trimmed();
            break;
        }
    if (caption.isEmpty())
        caption = QCoreApplication::translate("printing::ReportDocument", "Custom");
    return label.replace(QLatin1String(kCaptionMark.data(), static_cast<qsizetype>(kCaptionMark.size())),
                         caption);
}

// The text of an item in a record: its fields' texts that are not blank, a blank between them.
std::string valueOf(const ReportItem& item, const ReportRecord& record, size_t& next) {
    // The parts "503", "" and "12" give "503 12"; blank parts alone give an empty string, which
    // the constructor reads as nothing to show.
    std::string value;
    for (size_t i = 0; i < item.fields().size(); ++i) {
        // next moves on for a blank part as well, otherwise the following items would get the
        // values of earlier fields. at() throws if the record holds fewer values than the items
        // name.
        const std::string& part = record.at(next++);
        if (isBlank(part))
            continue;
        value += (value.empty() ? "" : " ") + part;
    }
    return value;
}

// The item texts of each record: a heading's text, or a field's value (empty when blank).
std::vector<std::vector<std::string>> itemTexts(const ReportDefinition& report,
                                                const std::vector<ReportRecord>& records) {
    // Each inner list has one entry per item, headings included, so an index into report.items
    // fits it too. The constructor relies on that.
    std::vector<std::vector<std::string>> texts;
    for (const ReportRecord& record : records) {
        std::vector<std::string> values;
        // Starts again for each record and runs on through its items. Headings leave it alone, as
        // they have no value in the record.
        size_t next = 0;
        for (const ReportItem& item : report.items)
            values.push_back(item.kind == ReportItem::Kind::Heading ? item.text
                                                                    : valueOf(item, record, next));
        texts.push_back(std::move(values));
    }
    return texts;
}

// Each column's share of the width, from the widest text it holds (within bounds, so a short column stays
// readable and a long one does not crowd out the rest).
QVector<QTextLength> columnWidths(const std::vector<QString>& header,
                                  const std::vector<std::vector<QString>>& rows) {
    // The measurements end up as percentages, so only their proportions matter, not the device
    // they are taken for.
    QFont body;
    body.setPointSizeF(kBodyPointSize);
    QFont bold = body;
    bold.setWeight(QFont::Bold);
    const QFontMetricsF bodyMetrics(body);
    const QFontMetricsF boldMetrics(bold);
    const qreal em = bodyMetrics.horizontalAdvance(QLatin1Char('M'));
    std::vector<qreal> weights;
    for (size_t c = 0; c < header.size(); ++c) {
        // The label is measured in bold because insertListHeader writes it in bold. A value with
        // several lines counts as wide as its longest line.
        qreal widest = boldMetrics.horizontalAdvance(header[c]);
        for (const auto& row : rows)
            for (const QString& line : row[c].split(QChar::LineSeparator))
                widest = std::max(widest, bodyMetrics.horizontalAdvance(line));
        // One em is added as breathing space, then the bounds apply. With an em of 10, widths of
        // 12 and 500 become 22 and 510, then 40 and 300, which gives shares of about 12 and 88
        // percent.
        weights.push_back(std::clamp(widest + em, 4 * em, 30 * em));
    }
    qreal total = 0;
    for (qreal weight : weights)
        total += weight;
    QVector<QTextLength> widths;
    for (qreal weight : weights)
        widths.append(QTextLength(QTextLength::PercentageLength, 100 * weight / total));
    return widths;
}

// A block for a new line at the end of the document; an empty document's first block serves as the first.
void startBlock(QTextCursor& cursor, const QTextBlockFormat& block, const QTextCharFormat& chars) {
    cursor.movePosition(QTextCursor::End);
    // A new QTextDocument already holds one empty block; insertBlock would leave it as a blank
    // line at the top.
    if (cursor.document()->isEmpty()) {
        cursor.setBlockFormat(block);
        cursor.setBlockCharFormat(chars);
    } else {
        cursor.insertBlock(block, chars);
    }
}

// One row of the list, a table of its own, so that a page can end between any two rows.
void insertRow(QTextCursor& cursor, const QVector<QTextLength>& widths, const std::vector<QString>& texts,
               const QTextCharFormat& chars, int record, bool header) {
    QTextTableFormat format;
    // The rows are separate tables, so their columns line up only because they share these widths,
    // the full table width and the same padding.
    format.setColumnWidthConstraints(widths);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setBorder(0);
    format.setBorderCollapse(true);
    format.setCellPadding(3);
    format.setCellSpacing(0);
    format.setMargin(0);
    cursor.movePosition(QTextCursor::End);
    QTextTable* table = cursor.insertTable(1, static_cast<int>(texts.size()), format);
    QTextBlockFormat cellBlock;
    // Record numbers begin at 1. The header row passes 0 and its cells stay without a number.
    if (record > 0)
        cellBlock.setProperty(kRecordProperty, record);
    for (size_t c = 0; c < texts.size(); ++c) {
        QTextTableCell cell = table->cellAt(0, static_cast<int>(c));
        // A thin line under each row guides the eye along it; the labels stand on a grey ground.
        QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
        cellFormat.setBottomBorder(1);
        cellFormat.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        cellFormat.setBottomBorderBrush(QBrush(Qt::lightGray));
        if (header)
            cellFormat.setBackground(QColor(235, 235, 235));
        cell.setFormat(cellFormat);
        QTextCursor inCell = cell.firstCursorPosition();
        inCell.setBlockFormat(cellBlock);
        inCell.insertText(texts[c], chars);
    }
    // Past the table, in the block Qt keeps after it: no taller than a hair, so the rows touch.
    cursor.movePosition(QTextCursor::End);
    QTextBlockFormat gap;
    gap.setLineHeight(0, QTextBlockFormat::FixedHeight);
    QTextCharFormat tiny;
    tiny.setFontPointSize(1);
    cursor.setBlockFormat(gap);
    cursor.setBlockCharFormat(tiny);
}

} // namespace

// Records without text to show are left out, so the indexes the insert methods take count the
// records kept here, not those passed in. Depending on the layout, either rows_, header_ and
// widths_ are filled, or lines_.
ReportContent::ReportContent(const ReportDefinition& report, const std::vector<ReportRecord>& records,
                             const std::optional<CustomCaptions>& captions)
    : title_(QString::fromStdString(report.title)), list_(report.layout == ReportLayout::List),
      marked_(report.records == RecordSelection::Marked) {
    const std::vector<std::vector<std::string>> texts = itemTexts(report, records);
    if (list_) {
        // The columns some record fills, and the records with text in one of them.
        std::vector<size_t> columns;
        // With three items of which the second is blank in all records, columns becomes 0 and 2.
        // parseReport lets no heading into a list; a heading's text would count here as a filled
        // column.
        for (size_t i = 0; i < report.items.size(); ++i)
            for (const auto& values : texts)
                if (!values[i].empty()) {
                    columns.push_back(i);
                    break;
                }
        for (const auto& values : texts) {
            std::vector<QString> row;
            bool filled = false;
            for (size_t column : columns) {
                row.push_back(plainValue(values[column]));
                filled = filled || !values[column].empty();
            }
            if (filled)
                rows_.push_back(std::move(row));
        }
        for (size_t column : columns)
            header_.push_back(labelOf(report, report.items[column], captions));
        // Without rows there are no columns either, and insertOpening then writes a note instead
        // of the header, so the widths are not needed.
        if (!rows_.empty())
            widths_ = columnWidths(header_, rows_);
        return;
    }
    // Labels depend on the report and the captions but not on a record, so they are worked out
    // once.
    std::vector<QString> labels;
    for (const ReportItem& item : report.items)
        labels.push_back(item.kind == ReportItem::Kind::Heading ? QString::fromStdString(item.text)
                                                                : labelOf(report, item, captions));
    for (const std::vector<std::string>& values : texts) {
        // A heading is shown only when a field with text follows it before the next heading.
        std::vector<bool> shown(report.items.size(), false);
        bool anyField = false;
        // Counts down with an unsigned index: the test comes before the decrement, so the body
        // runs for size - 1 down to 0 and an empty list is skipped.
        for (size_t i = report.items.size(); i-- > 0;) {
            if (report.items[i].kind == ReportItem::Kind::Field) {
                shown[i] = !values[i].empty();
                anyField = anyField || shown[i];
            }
        }
        // Headings alone do not keep a record.
        if (!anyField)
            continue;
        // Going backwards, a heading already knows whether text follows. For heading A, a blank
        // field, heading B and a filled field, B is shown and A is not, because the flag is
        // cleared at B. Of two headings in a row, only the second can be shown.
        bool fieldFollows = false;
        for (size_t i = report.items.size(); i-- > 0;) {
            if (report.items[i].kind == ReportItem::Kind::Heading) {
                shown[i] = fieldFollows;
                fieldFollows = false;
            } else if (shown[i]) {
                fieldFollows = true;
            }
        }
        std::vector<Line> lines;
        for (size_t i = 0; i < report.items.size(); ++i) {
            if (!shown[i])
                continue;
            const bool heading = report.items[i].kind == ReportItem::Kind::Heading;
            lines.push_back({heading, labels[i], heading ? QString() : plainValue(values[i])});
        }
        lines_.push_back(std::move(lines));
    }
}

// Formats the first block and writes into it, so it has to run while the document is still empty.
// Later startBlock calls then find text and open new blocks.
void ReportContent::insertTitle(QTextCursor& cursor) const {
    QTextBlockFormat titleBlock;
    titleBlock.setAlignment(Qt::AlignHCenter);
    titleBlock.setBottomMargin(12);
    QTextCharFormat titleChars;
    titleChars.setFontPointSize(kTitlePointSize);
    titleChars.setFontWeight(QFont::Bold);
    cursor.movePosition(QTextCursor::Start);
    cursor.setBlockFormat(titleBlock);
    cursor.setBlockCharFormat(titleChars);
    cursor.insertText(title_, titleChars);
}

void ReportContent::insertNothingToPrint(QTextCursor& cursor) const {
    QTextCharFormat note = bodyFormat();
    note.setFontItalic(true);
    // After a title this opens a new block; without one the note goes into the document's first
    // block.
    startBlock(cursor, QTextBlockFormat(), note);
    cursor.insertText(
        marked_
            ? QCoreApplication::translate("printing::ReportDocument", "There are no marked entries to print.")
            : QCoreApplication::translate("printing::ReportDocument", "There are no entries to print."),
        note);
}

void ReportContent::insertListHeader(QTextCursor& cursor) const {
    // The labels stand in a table of their own, after a block that keeps them off the title.
    startBlock(cursor, QTextBlockFormat(), bodyFormat());
    insertRow(cursor, widths_, header_, bodyFormat(true), 0, true);
}

void ReportContent::insertRecord(QTextCursor& cursor, std::size_t record, bool lineBefore) const {
    // Counted from 1, which leaves 0 free to mean "no record" in insertRow.
    const int number = static_cast<int>(record + 1);
    if (list_) {
        // lineBefore plays no part here, as each list row already has a line under it.
        insertRow(cursor, widths_, rows_[record], bodyFormat(), number, false);
        return;
    }
    if (lineBefore) {
        QTextBlockFormat ruleBlock;
        // An empty block drawn as a line across the page. It is given no record number.
        ruleBlock.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                              QTextLength(QTextLength::PercentageLength, 100));
        startBlock(cursor, ruleBlock, bodyFormat());
    }
    QTextBlockFormat lineBlock;
    lineBlock.setProperty(kRecordProperty, number);
    // Copied after the number was set, so headings carry the record number as well.
    QTextBlockFormat headingBlock = lineBlock;
    headingBlock.setTopMargin(4);
    for (const Line& line : lines_[record]) {
        if (line.heading) {
            QTextCharFormat heading = bodyFormat(true);
            heading.setFontItalic(true);
            startBlock(cursor, headingBlock, heading);
            cursor.insertText(line.label, heading);
            continue;
        }
        startBlock(cursor, lineBlock, bodyFormat());
        // Label and value go into the same block and differ only in weight.
        cursor.insertText(line.label + QStringLiteral(": "), bodyFormat(true));
        cursor.insertText(line.value, bodyFormat());
    }
}

void ReportContent::insertOpening(QTextCursor& cursor, bool withTitle) const {
    if (withTitle)
        insertTitle(cursor);
    if (recordCount() == 0)
        insertNothingToPrint(cursor);
    else if (list_)
        insertListHeader(cursor);
}

// Writes the records from first up to but not including last, and returns the position in the
// document where each one begins. An empty range gives an empty list.
std::vector<int> ReportContent::insertRecords(QTextCursor& cursor, std::size_t first, std::size_t last,
                                              std::size_t groupFirst) const {
    std::vector<int> starts;
    // Groups the insertions into a single edit, so the document handles the range as one change
    // and not piece by piece.
    cursor.beginEditBlock();
    for (std::size_t record = first; record < last; ++record) {
        // characterCount includes the final block separator, so one less is the end position
        // before this record goes in: 0 in an empty document, 3 after "abc". In the full layout
        // the dividing line therefore belongs to the record that follows it.
        starts.push_back(cursor.document()->characterCount() - 1);
        // The first record of a group gets no dividing line. With groupFirst 3 and a range from 5
        // to 8, records 5, 6 and 7 have one; with groupFirst 5, only 6 and 7.
        insertRecord(cursor, record, record > groupFirst);
    }
    cursor.endEditBlock();
    return starts;
}

std::unique_ptr<QTextDocument> ReportContent::wholeDocument() const {
    auto document = std::make_unique<QTextDocument>();
    document->setMetaInformation(QTextDocument::DocumentTitle, title_);
    QTextCursor cursor(document.get());
    insertOpening(cursor, true);
    // With no records the range is empty, and the title and the note from insertOpening are the
    // whole document.
    insertRecords(cursor, 0, recordCount(), 0);
    return document;
}

// Content is built from whatever records came back, even after a stop, so the caller has to look
// at stopped before using it. The result is const and can be shared, since the insert methods
// change nothing in it.
std::shared_ptr<const ReportContent> readReportContent(const ReportSource& source, std::stop_token stop,
                                                       bool& stopped) {
    const std::vector<ReportRecord> records =
        readReportRecords(source.definition, source.file, stop, stopped);
    return std::make_shared<const ReportContent>(source.definition, records, source.captions);
}

std::unique_ptr<QTextDocument> buildReportDocument(const ReportDefinition& report,
                                                   const std::vector<ReportRecord>& records,
                                                   const std::optional<CustomCaptions>& captions) {
    // The temporary ReportContent may go at once: the document has its own copy of the texts.
    return ReportContent(report, records, captions).wholeDocument();
}

} // namespace printing
