/*
 * Turns CSV text into rows, and fields back into CSV records. CsvReader picks the separator from
 * the first line and takes the header in its constructor; next() then hands out one row per call,
 * cut or filled to the header's width. Both lean on nextRecord, a character scanner whose place
 * and line number live in at_ and line_ and carry over between calls. Once problem_ is set, next()
 * reads no further. readCsv runs the reader to its end, and csvRecord works the other way.
 */
#include "formats/Csv.h"

#include "formats/InputFile.h"
#include "formats/Text.h"

#include <QCoreApplication>

namespace formats {
namespace {

// Looks no further than the first line break outside quotes. A comma wins at once, then a
// semicolon, then a tab, so a line "a;b" with a tab after it is split at semicolons. A doubled
// quote flips the state twice and so changes nothing.
char delimiterOf(std::string_view text) {
    bool quoted = false;
    bool semicolon = false;
    bool tab = false;
    for (char c : text) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r'))
            break;
        else if (!quoted && c == ',')
            return ',';
        else if (!quoted && c == ';')
            semicolon = true;
        else if (!quoted && c == '\t')
            tab = true;
    }
    return semicolon ? ';' : tab ? '\t' : ',';
}

std::string atLine(int line, const std::string& what) {
    return QCoreApplication::translate("formats::Csv", "line %1: %2")
        .arg(QString::number(line), QString::fromStdString(what))
        .toStdString();
}

} // namespace

CsvReader::CsvReader(std::string_view text, const std::stop_token& stop)
    : text_(text), stop_(stop), delimiter_(delimiterOf(text)) {
    CsvRow header;
    if (!nextRecord(header)) {
        // nextRecord may have failed with its own, more exact problem, which is kept; this one is
        // for a text without any record.
        if (problem_.empty())
            problem_ = QCoreApplication::translate("formats::Csv", "it holds no header row").toStdString();
        return;
    }
    header_ = std::move(header.fields);
    for (std::string& name : header_)
        name = trim(name);
}

bool CsvReader::next(CsvRow& row) {
    if (!problem_.empty() || !nextRecord(row))
        return false;
    const std::size_t width = header_.size();
    // Extra fields are counted before resize drops them: under a header of 3, a row of 5 whose
    // fourth field has text and whose fifth is empty adds 1 to raggedRows_ and 1 to
    // fieldsPastHeader_.
    if (row.fields.size() != width) {
        // Address book exports write a trailing empty field on every row; others end rows early.
        ++raggedRows_;
        for (std::size_t f = width; f < row.fields.size(); ++f)
            if (!isBlank(row.fields[f]))
                ++fieldsPastHeader_;
        row.fields.resize(width);
    }
    return true;
}

// One record of fields up to the line end that ends it, blank lines passed over.
bool CsvReader::nextRecord(CsvRow& row) {
    row.fields.clear();
    row.line = line_;
    std::string field;
    bool rowStarted = false;   // the row holds a field or a separator
    bool fieldStarted = false; // the current field holds a character or was quoted
    const auto endField = [&] {
        row.fields.push_back(std::move(field));
        field.clear();
        fieldStarted = false;
    };
    const std::string_view text = text_;
    std::size_t& i = at_;
    while (i < text.size()) {
        // Looked at once a line: a cancelled import ends within a moment.
        if (text[i] == '\n' && stop_.stop_requested()) {
            problem_ = kReadingCancelled;
            return false;
        }
        const char c = text[i];
        if (c == '"' && !fieldStarted) {
            // A quoted field: up to the quote that is not doubled.
            const int opened = line_;
            ++i;
            bool closed = false;
            while (i < text.size()) {
                const char q = text[i];
                if (q == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                // Any line break inside quotes becomes one "\n", and CR LF counts as a single
                // line.
                if (q == '\r' || q == '\n') {
                    ++line_;
                    if (q == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                        ++i;
                    field += '\n';
                    ++i;
                    continue;
                }
                field += q;
                ++i;
            }
            if (!closed) {
                problem_ = atLine(
                    opened, QCoreApplication::translate(
                                "formats::Csv", "a quoted field is not closed (the file may be cut short)")
                                .toStdString());
                return false;
            }
            // Set even for an empty pair of quotes, so a line holding just that is a row with one
            // empty field and not a blank line.
            fieldStarted = rowStarted = true;
            if (i < text.size() && text[i] != delimiter_ && text[i] != '\r' && text[i] != '\n') {
                problem_ = atLine(line_, QCoreApplication::translate(
                                             "formats::Csv", "text follows the closing quote of a field")
                                             .toStdString());

                return false;
            }
            continue;
        }
        if (c == delimiter_) {
            endField();
            rowStarted = true;
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            ++i;
            ++line_;
            if (rowStarted) {
                // Closes the last field too: "a," gives two fields, the second empty.
                endField();
                return true;
            }
            row.line = line_; // a blank line: the row begins on the next
            continue;
        }
        // A quote after other characters lands here as plain text, as in 5" pipe.
        field += c;
        fieldStarted = rowStarted = true;
        ++i;
    }
    // A last row without a line break is still returned; false means that nothing but blank lines
    // was left.
    if (!rowStarted)
        return false;
    endField();
    return true;
}

CsvRead readCsv(std::string_view text, const std::stop_token& stop) {
    CsvRead result;
    CsvReader reader(text, stop);
    CsvRow row;
    while (reader.next(row))
        result.table.rows.push_back(std::move(row));
    // Rows read before the problem are dropped, so the caller gets the whole table or none of it.
    if (!reader.problem().empty())
        return {{}, reader.problem()};
    result.table.delimiter = reader.delimiter();
    result.table.header = reader.header();
    result.table.raggedRows = reader.raggedRows();
    result.table.fieldsPastHeader = reader.fieldsPastHeader();
    return result;
}

std::string csvRecord(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i)
            line += ',';
        const std::string& field = fields[i];
        // Blanks at the ends are quoted because a reader that trims bare fields would lose them.
        // With its quotes doubled, the field say "hi" is written as "say ""hi""".
        const bool quote = field.find_first_of(",\"\r\n") != std::string::npos ||
                           (!field.empty() && (field.front() == ' ' || field.back() == ' ' ||
                                               field.front() == '\t' || field.back() == '\t'));
        if (!quote) {
            line += field;
            continue;
        }
        line += '"';
        for (char c : field) {
            if (c == '"')
                line += '"';
            line += c;
        }
        line += '"';
    }
    return line + "\r\n";
}

} // namespace formats
