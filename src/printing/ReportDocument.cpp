#include "printing/ReportDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryFile>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextLength>
#include <cstdio>

namespace printing {
namespace {

constexpr qreal kBodyPointSize = 10;
constexpr qreal kTitlePointSize = 16;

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

} // namespace

std::unique_ptr<QTextDocument> buildReportDocument(const ReportDefinition& report,
                                                   const std::vector<ReportRecord>& records) {
    auto document = std::make_unique<QTextDocument>();
    const QString title = QString::fromStdString(report.title);
    document->setMetaInformation(QTextDocument::DocumentTitle, title);
    QTextCursor cursor(document.get());

    QTextBlockFormat titleBlock;
    titleBlock.setAlignment(Qt::AlignHCenter);
    titleBlock.setBottomMargin(12);
    QTextCharFormat titleChars;
    titleChars.setFontPointSize(kTitlePointSize);
    titleChars.setFontWeight(QFont::Bold);
    cursor.setBlockFormat(titleBlock);
    cursor.setBlockCharFormat(titleChars);
    cursor.insertText(title, titleChars);

    QTextBlockFormat lineBlock;
    if (records.empty()) {
        QTextCharFormat note = bodyFormat();
        note.setFontItalic(true);
        cursor.insertBlock(lineBlock, note);
        cursor.insertText(report.records == RecordSelection::Marked
                              ? QStringLiteral("There are no marked entries to print.")
                              : QStringLiteral("There are no entries to print."),
                          note);
        return document;
    }

    QTextBlockFormat ruleBlock;
    ruleBlock.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                          QTextLength(QTextLength::PercentageLength, 100));
    QTextBlockFormat headingBlock;
    headingBlock.setTopMargin(4);

    for (size_t r = 0; r < records.size(); ++r) {
        if (r > 0)
            cursor.insertBlock(ruleBlock, bodyFormat());
        size_t value = 0;
        for (const ReportItem& item : report.items) {
            if (item.kind == ReportItem::Kind::Heading) {
                QTextCharFormat heading = bodyFormat(true);
                heading.setFontItalic(true);
                cursor.insertBlock(headingBlock, heading);
                cursor.insertText(QString::fromStdString(item.text), heading);
                continue;
            }
            cursor.insertBlock(lineBlock, bodyFormat());
            cursor.insertText(QString::fromStdString(item.text) + QStringLiteral(": "), bodyFormat(true));
            cursor.insertText(plainValue(records[r].at(value++)), bodyFormat());
        }
    }
    return document;
}

bool writeDocumentPdf(const QTextDocument& document, const QString& pdfPath, QString& problem) {
    const QFileInfo target(pdfPath);
    const QString cannotWrite = QStringLiteral("The PDF file \"%1\" cannot be written.").arg(pdfPath);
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
    document.print(&printer);
    if (printer.printerState() == QPrinter::Error || QFileInfo(partial.fileName()).size() == 0) {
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
