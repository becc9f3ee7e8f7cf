#include "formats/Csv.h"

#include "formats/InputFile.h"
#include "formats/Text.h"

namespace formats {
namespace {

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
    return "line " + std::to_string(line) + ": " + what;
}

} // namespace

CsvRead readCsv(std::string_view text, const std::stop_token& stop) {
    CsvRead result;
    const char delimiter = delimiterOf(text);
    result.table.delimiter = delimiter;

    std::vector<CsvRow> records;
    CsvRow row;
    std::string field;
    int line = 1;
    row.line = 1;
    bool rowStarted = false;   // the row holds a field or a separator
    bool fieldStarted = false; // the current field holds a character or was quoted
    std::size_t i = 0;
    auto endField = [&] {
        row.fields.push_back(std::move(field));
        field.clear();
        fieldStarted = false;
    };
    auto endRow = [&] {
        endField();
        if (rowStarted)
            records.push_back(std::move(row));
        row = CsvRow{};
        rowStarted = false;
    };
    while (i < text.size()) {
        // Looked at once a line: a cancelled import ends within a moment.
        if (text[i] == '\n' && stop.stop_requested()) {
            result.problem = kReadingCancelled;
            return result;
        }
        const char c = text[i];
        if (c == '"' && !fieldStarted) {
            // A quoted field: up to the quote that is not doubled.
            const int opened = line;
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
                if (q == '\r' || q == '\n') {
                    ++line;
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
                result.problem = atLine(opened, "a quoted field is not closed (the file may be cut short)");
                return result;
            }
            fieldStarted = rowStarted = true;
            if (i < text.size() && text[i] != delimiter && text[i] != '\r' && text[i] != '\n') {
                result.problem = atLine(line, "text follows the closing quote of a field");
                return result;
            }
            continue;
        }
        if (c == delimiter) {
            endField();
            rowStarted = true;
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            endRow();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            ++i;
            ++line;
            row.line = line;
            continue;
        }
        field += c;
        fieldStarted = rowStarted = true;
        ++i;
    }
    if (rowStarted)
        endRow();

    if (records.empty()) {
        result.problem = "it holds no header row";
        return result;
    }
    result.table.header = std::move(records.front().fields);
    for (std::string& name : result.table.header)
        name = trim(name);
    const std::size_t width = result.table.header.size();
    for (std::size_t r = 1; r < records.size(); ++r) {
        std::vector<std::string>& fields = records[r].fields;
        if (fields.size() != width) {
            // Address book exports write a trailing empty field on every row; others end rows early.
            ++result.table.raggedRows;
            for (std::size_t f = width; f < fields.size(); ++f)
                if (!isBlank(fields[f]))
                    ++result.table.fieldsPastHeader;
            fields.resize(width);
        }
        result.table.rows.push_back(std::move(records[r]));
    }
    return result;
}

std::string csvRecord(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i)
            line += ',';
        const std::string& field = fields[i];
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
