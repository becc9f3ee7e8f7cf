#include "printing/ReportDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextLength>
#include <QTextTable>
#include <algorithm>
#include <cstdio>

namespace printing {
namespace {

constexpr qreal kBodyPointSize = 10;
constexpr qreal kTitlePointSize = 16;
// Every block of a record carries the record's number (from 1); pagination keeps such blocks together.
constexpr int kRecordProperty = QTextFormat::UserProperty + 1;
// The table of column labels at the top of a list, repeated where a page break moves a row.
constexpr int kListHeaderProperty = QTextFormat::UserProperty + 2;
// The page margins of a printed report, in centimetres; the page number stands in the foot margin.
constexpr qreal kMarginCm = 2.0;

// Line breaks inside a value stay inside its line's block, so the value reads as one entry.
QString plainValue(const std::string& value) {
    QString text = QString::fromStdString(value);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

QTextCharFormat bodyFormat(bool bold = false) {
    QTextCharFormat format;
    format.setFontPointSize(kBodyPointSize);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return format;
}

bool isBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Which of the four captions names a custom field.
std::optional<int> captionIndex(store::Table table, const std::string& field) {
    if (!isCustomField(table, field))
        return std::nullopt;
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

QString labelOf(const ReportDefinition& report, const ReportItem& item,
                const std::optional<CustomCaptions>& captions) {
    QString label = QString::fromStdString(item.text);
    if (!label.contains(QLatin1String(kCaptionMark.data(), static_cast<qsizetype>(kCaptionMark.size()))))
        return label;
    QString caption;
    for (const std::string& field : item.fields())
        if (const auto index = captionIndex(report.table, field); index && captions) {
            caption = QString::fromStdString((*captions)[*index]).trimmed();
            break;
        }
    if (caption.isEmpty())
        caption = QStringLiteral("Custom");
    return label.replace(QLatin1String(kCaptionMark.data(), static_cast<qsizetype>(kCaptionMark.size())),
                         caption);
}

// The text of an item in a record: its fields' texts that are not blank, a blank between them.
std::string valueOf(const ReportItem& item, const ReportRecord& record, size_t& next) {
    std::string value;
    for (size_t i = 0; i < item.fields().size(); ++i) {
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
    std::vector<std::vector<std::string>> texts;
    for (const ReportRecord& record : records) {
        std::vector<std::string> values;
        size_t next = 0;
        for (const ReportItem& item : report.items)
            values.push_back(item.kind == ReportItem::Kind::Heading ? item.text
                                                                    : valueOf(item, record, next));
        texts.push_back(std::move(values));
    }
    return texts;
}

void insertTitle(QTextCursor& cursor, const QString& title) {
    QTextBlockFormat titleBlock;
    titleBlock.setAlignment(Qt::AlignHCenter);
    titleBlock.setBottomMargin(12);
    QTextCharFormat titleChars;
    titleChars.setFontPointSize(kTitlePointSize);
    titleChars.setFontWeight(QFont::Bold);
    cursor.setBlockFormat(titleBlock);
    cursor.setBlockCharFormat(titleChars);
    cursor.insertText(title, titleChars);
}

void insertNothingToPrint(QTextCursor& cursor, const ReportDefinition& report) {
    QTextCharFormat note = bodyFormat();
    note.setFontItalic(true);
    cursor.insertBlock(QTextBlockFormat(), note);
    cursor.insertText(
        report.records == RecordSelection::Marked
            ? QCoreApplication::translate("printing::ReportDocument", "There are no marked entries to print.")
            : QCoreApplication::translate("printing::ReportDocument", "There are no entries to print."),
        note);
}

void buildFull(QTextCursor& cursor, const ReportDefinition& report, const std::vector<ReportRecord>& records,
               const std::optional<CustomCaptions>& captions) {
    QTextBlockFormat ruleBlock;
    ruleBlock.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                          QTextLength(QTextLength::PercentageLength, 100));
    int printed = 0;
    for (const std::vector<std::string>& texts : itemTexts(report, records)) {
        // A heading is shown only when a field with text follows it before the next heading.
        std::vector<bool> shown(report.items.size(), false);
        bool anyField = false;
        for (size_t i = report.items.size(); i-- > 0;) {
            if (report.items[i].kind == ReportItem::Kind::Field) {
                shown[i] = !texts[i].empty();
                anyField = anyField || shown[i];
            }
        }
        if (!anyField)
            continue;
        bool fieldFollows = false;
        for (size_t i = report.items.size(); i-- > 0;) {
            if (report.items[i].kind == ReportItem::Kind::Heading) {
                shown[i] = fieldFollows;
                fieldFollows = false;
            } else if (shown[i]) {
                fieldFollows = true;
            }
        }
        if (printed++ > 0)
            cursor.insertBlock(ruleBlock, bodyFormat());
        QTextBlockFormat lineBlock;
        lineBlock.setProperty(kRecordProperty, printed);
        QTextBlockFormat headingBlock = lineBlock;
        headingBlock.setTopMargin(4);
        for (size_t i = 0; i < report.items.size(); ++i) {
            if (!shown[i])
                continue;
            const ReportItem& item = report.items[i];
            if (item.kind == ReportItem::Kind::Heading) {
                QTextCharFormat heading = bodyFormat(true);
                heading.setFontItalic(true);
                cursor.insertBlock(headingBlock, heading);
                cursor.insertText(QString::fromStdString(item.text), heading);
                continue;
            }
            cursor.insertBlock(lineBlock, bodyFormat());
            cursor.insertText(labelOf(report, item, captions) + QStringLiteral(": "), bodyFormat(true));
            cursor.insertText(plainValue(texts[i]), bodyFormat());
        }
    }
    if (printed == 0)
        insertNothingToPrint(cursor, report);
}

// Each column's share of the width, from the widest text it holds (within bounds, so a short column stays
// readable and a long one does not crowd out the rest).
QVector<QTextLength> columnWidths(const std::vector<QString>& header,
                                  const std::vector<std::vector<QString>>& rows) {
    QFont body;
    body.setPointSizeF(kBodyPointSize);
    QFont bold = body;
    bold.setWeight(QFont::Bold);
    const QFontMetricsF bodyMetrics(body);
    const QFontMetricsF boldMetrics(bold);
    const qreal em = bodyMetrics.horizontalAdvance(QLatin1Char('M'));
    std::vector<qreal> weights;
    for (size_t c = 0; c < header.size(); ++c) {
        qreal widest = boldMetrics.horizontalAdvance(header[c]);
        for (const auto& row : rows)
            for (const QString& line : row[c].split(QChar::LineSeparator))
                widest = std::max(widest, bodyMetrics.horizontalAdvance(line));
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

// One row of the list, a table of its own, so that a page break can move it whole.
QTextTable* insertRow(QTextCursor& cursor, const QVector<QTextLength>& widths,
                      const std::vector<QString>& texts, const QTextCharFormat& chars, int record,
                      bool header) {
    QTextTableFormat format;
    format.setColumnWidthConstraints(widths);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setBorder(0);
    format.setBorderCollapse(true);
    format.setCellPadding(3);
    format.setCellSpacing(0);
    format.setMargin(0);
    if (header)
        format.setProperty(kListHeaderProperty, true);
    QTextTable* table = cursor.insertTable(1, static_cast<int>(texts.size()), format);
    QTextBlockFormat cellBlock;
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
        QTextCursor cursor = cell.firstCursorPosition();
        cursor.setBlockFormat(cellBlock);
        cursor.insertText(texts[c], chars);
    }
    // Past the table, in the block Qt keeps after it: no taller than a hair, so the rows touch.
    cursor.movePosition(QTextCursor::End);
    QTextBlockFormat gap;
    gap.setLineHeight(0, QTextBlockFormat::FixedHeight);
    QTextCharFormat tiny;
    tiny.setFontPointSize(1);
    cursor.setBlockFormat(gap);
    cursor.setBlockCharFormat(tiny);
    return table;
}

void buildList(QTextCursor& cursor, const ReportDefinition& report, const std::vector<ReportRecord>& records,
               const std::optional<CustomCaptions>& captions) {
    const std::vector<std::vector<std::string>> texts = itemTexts(report, records);
    // The columns some record fills, and the records with text in one of them.
    std::vector<size_t> columns;
    for (size_t i = 0; i < report.items.size(); ++i)
        for (const auto& values : texts)
            if (!values[i].empty()) {
                columns.push_back(i);
                break;
            }
    std::vector<std::vector<QString>> rows;
    for (const auto& values : texts) {
        std::vector<QString> row;
        bool filled = false;
        for (size_t column : columns) {
            row.push_back(plainValue(values[column]));
            filled = filled || !values[column].empty();
        }
        if (filled)
            rows.push_back(std::move(row));
    }
    if (rows.empty()) {
        insertNothingToPrint(cursor, report);
        return;
    }
    std::vector<QString> header;
    for (size_t column : columns)
        header.push_back(labelOf(report, report.items[column], captions));
    const QVector<QTextLength> widths = columnWidths(header, rows);
    cursor.insertBlock(QTextBlockFormat(), bodyFormat());
    insertRow(cursor, widths, header, bodyFormat(true), 0, true);
    for (size_t r = 0; r < rows.size(); ++r)
        insertRow(cursor, widths, rows[r], bodyFormat(), static_cast<int>(r + 1), false);
}

// The parts of a laid-out document that belong to one record, in order: its first block and the page span
// it takes.
struct RecordSpan {
    QTextBlock first;
    qreal top = 0;
    qreal bottom = 0;
};

std::vector<RecordSpan> recordSpans(const QTextDocument& document) {
    std::vector<RecordSpan> spans;
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    int current = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int record = block.blockFormat().intProperty(kRecordProperty);
        if (record == 0)
            continue;
        const QRectF rect = layout->blockBoundingRect(block);
        if (record != current) {
            spans.push_back({block, rect.top(), rect.bottom()});
            current = record;
        } else {
            spans.back().top = std::min(spans.back().top, rect.top());
            spans.back().bottom = std::max(spans.back().bottom, rect.bottom());
        }
    }
    return spans;
}

const QTextTable* listHeader(const QTextDocument& document) {
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame);
            table && table->format().boolProperty(kListHeaderProperty))
            return table;
    return nullptr;
}

// The block of the root frame just before one of its tables.
QTextBlock blockBefore(const QTextDocument& document, const QTextFrame* frame) {
    QTextBlock before;
    for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (it.currentFrame() == frame)
            break;
        if (it.currentBlock().isValid())
            before = it.currentBlock();
    }
    return before;
}

// Puts a copy of the list's header row at the cursor, which stands at the end of the block before a row.
QTextTable* insertHeaderCopy(QTextCursor& cursor, const QTextTable& header) {
    QTextTable* copy = cursor.insertTable(1, header.columns(), header.format());
    for (int c = 0; c < header.columns(); ++c) {
        const QTextTableCell cell = header.cellAt(0, c);
        QTextCursor from = cell.firstCursorPosition();
        from.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        copy->cellAt(0, c).firstCursorPosition().insertText(from.selectedText(),
                                                            cell.firstCursorPosition().charFormat());
    }
    return copy;
}

int pageOf(qreal y, qreal pageHeight) {
    return static_cast<int>(y / pageHeight);
}

} // namespace

std::unique_ptr<QTextDocument> buildReportDocument(const ReportDefinition& report,
                                                   const std::vector<ReportRecord>& records,
                                                   const std::optional<CustomCaptions>& captions) {
    auto document = std::make_unique<QTextDocument>();
    const QString title = QString::fromStdString(report.title);
    document->setMetaInformation(QTextDocument::DocumentTitle, title);
    QTextCursor cursor(document.get());
    insertTitle(cursor, title);
    if (report.layout == ReportLayout::List)
        buildList(cursor, report, records, captions);
    else
        buildFull(cursor, report, records, captions);
    return document;
}

std::unique_ptr<QTextDocument> paginatedDocument(const QTextDocument& document, QPagedPaintDevice& device,
                                                 Pagination pagination) {
    std::unique_ptr<QTextDocument> paginated(document.clone());
    paginated->documentLayout()->setPaintDevice(&device);
    // The margins are given at the screen's 96 dots an inch; the layout scales them to the device.
    const qreal margin = kMarginCm / 2.54 * 96;
    QTextFrameFormat frame = paginated->rootFrame()->frameFormat();
    frame.setMargin(margin);
    paginated->rootFrame()->setFrameFormat(frame);
    paginated->setPageSize(QSizeF(device.width(), device.height()));

    if (pagination == Pagination::AsTheTextFlows)
        return paginated;
    const qreal pageHeight = paginated->pageSize().height();
    const qreal room = pageHeight - 2 * margin * device.logicalDpiY() / 96.0;
    const QTextTable* header = listHeader(*paginated);
    // Top to bottom: a record that would run over the foot of its page starts on the next one instead (a
    // row of a list with the column labels above it). Each page break moves what follows, so the spans are
    // measured again after it.
    // A row of a list that begins a page (moved there by the layout or by a break) needs the labels above it.
    auto beginsPageWithoutLabels = [&](const RecordSpan& span) {
        const QTextTable* row = QTextCursor(span.first).currentTable();
        if (!header || !row)
            return false;
        const QList<QTextFrame*> frames = paginated->rootFrame()->childFrames();
        const qsizetype at = frames.indexOf(const_cast<QTextTable*>(row));
        if (at <= 0)
            return false;
        const QTextFrame* previous = frames[at - 1];
        if (previous->frameFormat().boolProperty(kListHeaderProperty))
            return false;
        const qreal previousBottom =
            paginated->documentLayout()->frameBoundingRect(const_cast<QTextFrame*>(previous)).bottom();
        return pageOf(span.top, pageHeight) > pageOf(previousBottom - 0.5, pageHeight);
    };
    for (size_t index = 0;;) {
        const std::vector<RecordSpan> spans = recordSpans(*paginated);
        size_t next = spans.size();
        for (size_t i = index; i < spans.size(); ++i) {
            const bool split =
                pageOf(spans[i].top, pageHeight) != pageOf(spans[i].bottom - 0.5, pageHeight) &&
                spans[i].bottom - spans[i].top <= room;
            if (split || beginsPageWithoutLabels(spans[i])) {
                next = i;
                break;
            }
        }
        if (next == spans.size())
            break;
        QTextCursor cursor(spans[next].first);
        if (QTextTable* row = cursor.currentTable()) {
            if (header) {
                cursor = QTextCursor(blockBefore(*paginated, row));
                cursor.movePosition(QTextCursor::EndOfBlock);
                row = insertHeaderCopy(cursor, *header);
            }
            QTextFrameFormat format = row->frameFormat();
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            row->setFrameFormat(format);
        } else {
            QTextBlockFormat format = cursor.blockFormat();
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.setBlockFormat(format);
        }
        index = next + 1;
    }
    return paginated;
}

bool printDocument(const QTextDocument& document, QPrinter& printer) {
    // The printer's own margins, when it has none, are those QTextDocument::print gives a page.
    const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Millimeter);
    if (margins.isNull())
        printer.setPageMargins(QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter);
    const std::unique_ptr<QTextDocument> paginated = paginatedDocument(document, printer);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QSizeF page = paginated->pageSize();
    const int pages = paginated->pageCount();
    QFont numberFont = paginated->defaultFont();
    numberFont.setPointSizeF(8);
    const qreal foot = kMarginCm / 2.54 * printer.logicalDpiY() / 2;
    for (int index = 0; index < pages; ++index) {
        if (index > 0)
            printer.newPage();
        painter.save();
        painter.translate(0, -index * page.height());
        const QRectF view(0, index * page.height(), page.width(), page.height());
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        context.palette.setColor(QPalette::Text, Qt::black);
        paginated->documentLayout()->draw(&painter, context);
        painter.restore();
        painter.setFont(QFont(numberFont, &printer));
        painter.drawText(QRectF(0, page.height() - foot, page.width() - foot, foot),
                         Qt::AlignRight | Qt::AlignVCenter,
                         QCoreApplication::translate("printing::ReportDocument", "Page %1 of %2")
                             .arg(index + 1)
                             .arg(pages));
    }
    return painter.end();
}

std::vector<std::pair<int, int>> recordPages(const QTextDocument& paginated) {
    std::vector<std::pair<int, int>> pages;
    const qreal pageHeight = paginated.pageSize().height();
    for (const RecordSpan& span : recordSpans(paginated))
        pages.emplace_back(pageOf(span.top, pageHeight), pageOf(span.bottom - 0.5, pageHeight));
    return pages;
}

bool writeDocumentPdf(const QTextDocument& document, const QString& pdfPath, QString& problem) {
    const QFileInfo target(pdfPath);
    const QString cannotWrite =
        QCoreApplication::translate("printing::ReportDocument", "The PDF file \"%1\" cannot be written.")
            .arg(pdfPath);
    // Written beside the target first, so a failure never leaves half a file in its place.
    QTemporaryFile partial(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                           QStringLiteral(".XXXXXX"));
    if (!partial.open()) {
        problem = cannotWrite;
        return false;
    }
    partial.close();

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(partial.fileName());
    printer.setDocName(document.metaInformation(QTextDocument::DocumentTitle));
    if (!printDocument(document, printer) || printer.printerState() == QPrinter::Error ||
        QFileInfo(partial.fileName()).size() == 0) {
        problem = cannotWrite;
        return false;
    }
    QFile::setPermissions(partial.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (std::rename(QFile::encodeName(partial.fileName()).constData(),
                    QFile::encodeName(pdfPath).constData()) != 0) {
        problem = cannotWrite;
        return false;
    }
    return true;
}

} // namespace printing
