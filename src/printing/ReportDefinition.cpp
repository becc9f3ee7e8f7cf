/*
 * Reads a report file and turns its text into a ReportDefinition, or into a sentence telling the
 * user what is wrong with it. readReportFile checks the file itself and hands its bytes to
 * parseReport, which takes them line by line: a "keyword: value" pair, a comment or a blank line.
 * What depends on several lines, such as field names that need the table, is checked after the
 * last line, so the keywords may come in any order. The first problem met ends the reading.
 */
#include "printing/ReportDefinition.h"

#include "store/Fields.h"

#include <QCoreApplication>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace printing {
namespace {

// The result is a view into text and lives no longer than the string behind it. Line breaks are
// not stripped, so a carriage return has to be gone before the call.
std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    // Blanks and tabs alone give an empty view; past this point a last character is sure to be
    // found.
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string lower(std::string_view text) {
    std::string result(text);
    // std::tolower is undefined for negative values, which a plain char can hold for bytes above
    // 127; hence the unsigned char.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// A piece of the file quoted back in a message, short enough to read; never cut inside a UTF-8 character.
std::string inQuotes(std::string_view text) {
    // Counted in bytes, so text with accented letters may be cut after fewer than 40 characters.
    constexpr size_t kLongest = 40;
    if (text.size() <= kLongest)
        return "\"" + std::string(text) + "\"";
    // text[cut] is the first byte left out. While it is a UTF-8 continuation byte (10xxxxxx), the
    // cut would split a character and moves back. With a two-byte character at 39 and 40, cut goes
    // from 40 to 39 and the character is dropped whole.
    size_t cut = kLongest;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return "\"" + std::string(text.substr(0, cut)) + "...\"";
}

// Pieces of the file go into the translated sentences as written.
QString q(std::string_view piece) {
    return QString::fromUtf8(piece.data(), static_cast<qsizetype>(piece.size()));
}

// Both values go in with one arg call, so a "%1" or "%2" that a quoted piece of the file brings
// along in what is left as it stands and not taken for a marker.
std::string atLine(int line, const QString& what) {
    return QCoreApplication::translate("printing::ReportDefinition", "line %1: %2")
        .arg(QString::number(line), what)
        .toStdString();
}

// A problem comes without a definition, and a successful parse with an empty problem, so testing
// the definition is enough to tell them apart.
ReportParse problem(std::string text) {
    return {std::nullopt, std::move(text)};
}

// Where a directive that may appear once was first given; 0 when not yet.
struct Once {
    // Lines are counted from 1, so a plain if on this tells whether the directive was given.
    int line = 0;
    // sentence: translated, %1 for the line of the first.
    std::string repeated(int at, const QString& sentence) const { return atLine(at, sentence.arg(line)); }
};

} // namespace

// A heading gives an empty list, so callers can walk the items without asking for their kind.
std::vector<std::string> ReportItem::fields() const {
    std::vector<std::string> result;
    if (kind != Kind::Field)
        return result;
    result.push_back(field);
    result.insert(result.end(), joined.begin(), joined.end());
    return result;
}

// A field named on two lines comes twice. The order is the one in which valueOf in
// ReportDocument.cpp takes the values of a record, so the two have to change together.
std::vector<std::string> ReportDefinition::fields() const {
    std::vector<std::string> result;
    for (const ReportItem& item : items)
        for (std::string& field : item.fields())
            result.push_back(std::move(field));
    return result;
}

// A field counts as custom when its schema entry has a caption. A name the table does not have
// gives false, not an error.
bool isCustomField(store::Table table, std::string_view field) {
    const auto known = store::fieldNamed(table, field);
    return known && store::fieldInfo(*known).caption.has_value();
}

// The loop collects the directives and checks what a line can show by itself; the checks after it
// need the whole file. Blank and comment lines are counted too, so the line numbers in problems
// match those in a text editor.
ReportParse parseReport(std::string_view text) {
    // Some editors put these three bytes in front of UTF-8 text. Left in, they would become part
    // of the first keyword, or hide the "#" of a comment on the first line.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());

    ReportDefinition report;
    Once title, table, records, layout;
    int firstHeading = 0; // the line of the first heading, which a list cannot show
    // Field names are checked once the table is known, which may be given after them.
    std::vector<std::pair<size_t, int>> fieldLines;

    int lineNumber = 0;
    // For "a\nb" (size 3) start goes 0, 2, 4 and the loop ends. Text that ends in a newline gives
    // one more, empty line, which is skipped. Empty text gives a single empty line and then fails
    // on the missing title.
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // For files with CRLF line ends: trim would leave the carriage return, and "marked"
        // followed by one would not match "marked".
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        const std::string_view line = trim(raw);
        // "#" opens a comment only at the start of a line; further on it belongs to the value.
        if (line.empty() || line.front() == '#')
            continue;

        // The first colon splits the line, so "title: Work: Phones" has the title "Work: Phones".
        const auto colon = line.find(':');
        if (colon == std::string_view::npos)
            return problem(
                atLine(lineNumber, QCoreApplication::translate("printing::ReportDefinition",
                                                               "expected \"keyword: value\" but found %1")
                                       .arg(q(inQuotes(line)))));
        const std::string keyword = lower(trim(line.substr(0, colon)));
        const std::string_view value = trim(line.substr(colon + 1));

        if (keyword == "title") {
            if (title.line)
                return problem(title.repeated(
                    lineNumber, QCoreApplication::translate("printing::ReportDefinition",
                                                            "a second title (the first is on line %1)")));
            if (value.empty())
                return problem(atLine(lineNumber, QCoreApplication::translate("printing::ReportDefinition",
                                                                              "the title is empty")));
            title.line = lineNumber;
            report.title = value;
        } else if (keyword == "table") {
            if (table.line)
                return problem(table.repeated(
                    lineNumber, QCoreApplication::translate("printing::ReportDefinition",
                                                            "a second table (the first is on line %1)")));
            bool found = false;
            for (store::Table candidate : store::kModuleTables) {
                if (store::equalsIgnoringCase(value, store::tableName(candidate))) {
                    report.table = candidate;
                    found = true;
                }
            }
            // Config is a table name the store knows, so it gets an explanation instead of
            // "unknown table".
            if (!found && store::equalsIgnoringCase(value, store::tableName(store::Table::Config)))
                return problem(atLine(
                    lineNumber,
                    QCoreApplication::translate("printing::ReportDefinition",
                                                "the table Config holds the settings and cannot be reported "
                                                "(use Phone, Planner or Journal)")));
            if (!found)
                return problem(atLine(lineNumber, QCoreApplication::translate(
                                                      "printing::ReportDefinition",
                                                      "unknown table %1 (use Phone, Planner or Journal)")
                                                      .arg(q(inQuotes(value)))));
            table.line = lineNumber;
        } else if (keyword == "records") {
            if (records.line)
                return problem(records.repeated(
                    lineNumber,
                    QCoreApplication::translate("printing::ReportDefinition",
                                                "a second records line (the first is on line %1)")));
            // Without a records line the default of ReportDefinition stands, which is All; a
            // missing layout line likewise leaves Full.
            if (store::equalsIgnoringCase(value, "marked"))
                report.records = RecordSelection::Marked;
            else if (store::equalsIgnoringCase(value, "all"))
                report.records = RecordSelection::All;
            else
                return problem(atLine(
                    lineNumber, QCoreApplication::translate("printing::ReportDefinition",
                                                            "records must be \"marked\" or \"all\", not %1")
                                    .arg(q(inQuotes(value)))));
            records.line = lineNumber;
        } else if (keyword == "layout") {
            if (layout.line)
                return problem(layout.repeated(
                    lineNumber, QCoreApplication::translate("printing::ReportDefinition",
                                                            "a second layout (the first is on line %1)")));
            if (store::equalsIgnoringCase(value, "full"))
                report.layout = ReportLayout::Full;
            else if (store::equalsIgnoringCase(value, "list"))
                report.layout = ReportLayout::List;
            else
                return problem(atLine(
                    lineNumber, QCoreApplication::translate("printing::ReportDefinition",
                                                            "layout must be \"full\" or \"list\", not %1")
                                    .arg(q(inQuotes(value)))));
            layout.line = lineNumber;
        } else if (keyword == "heading") {
            if (value.empty())
                return problem(atLine(lineNumber, QCoreApplication::translate("printing::ReportDefinition",
                                                                              "the heading is empty")));
            if (!firstHeading)
                firstHeading = lineNumber;
            report.items.push_back({ReportItem::Kind::Heading, {}, std::string(value), {}});
        } else if (keyword == "field") {
            // With no "=", equals is npos and substr takes the whole value as names. A second "="
            // stays part of the label.
            const auto equals = value.find('=');
            const std::string_view names = trim(value.substr(0, equals));
            if (names.empty())
                return problem(atLine(lineNumber, QCoreApplication::translate("printing::ReportDefinition",
                                                                              "the field name is missing")));
            // "HAreacode + HPhone": fields shown together.
            std::vector<std::string> fields;
            // The bound matters here: for "A+" (size 2) the second round starts at 2, finds an
            // empty name and reports it. With < the stray "+" would go unnoticed.
            for (size_t start = 0; start <= names.size();) {
                size_t plus = names.find('+', start);
                if (plus == std::string_view::npos)
                    plus = names.size();
                const std::string_view name = trim(names.substr(start, plus - start));
                if (name.empty())
                    return problem(atLine(
                        lineNumber, QCoreApplication::translate("printing::ReportDefinition",
                                                                "a field name is missing next to \"+\"")));
                fields.emplace_back(name);
                start = plus + 1;
            }
            // Without "=" the names as written serve as the label, "+" included. The spelling
            // correction further down does not reach it.
            std::string_view label = names;
            if (equals != std::string_view::npos) {
                label = trim(value.substr(equals + 1));
                if (label.empty())
                    return problem(
                        atLine(lineNumber, QCoreApplication::translate("printing::ReportDefinition",
                                                                       "the label after \"=\" is empty")));
            }
            // Has to come before the push_back: size() is then the index the new item is about to
            // get.
            fieldLines.emplace_back(report.items.size(), lineNumber);
            report.items.push_back({ReportItem::Kind::Field, fields.front(), std::string(label),
                                    std::vector<std::string>(fields.begin() + 1, fields.end())});
        } else if (keyword.empty()) {
            return problem(
                atLine(lineNumber, QCoreApplication::translate("printing::ReportDefinition",
                                                               "a keyword is missing before \":\"")));
        } else {
            return problem(atLine(
                lineNumber, QCoreApplication::translate(
                                "printing::ReportDefinition",
                                "unknown keyword %1 (use title, table, records, layout, heading or field)")
                                .arg(q(inQuotes(keyword)))));
        }
    }

    if (!title.line)
        return problem(QCoreApplication::translate(
                           "printing::ReportDefinition",
                           "the title is missing (add a line such as \"title: Phone/Address Book\")")
                           .toStdString());
    if (!table.line)
        return problem(
            QCoreApplication::translate("printing::ReportDefinition",
                                        "the table is missing (add a line such as \"table: Phone\")")
                .toStdString());
    // Field lines are counted, not items, so a file with headings alone is refused too.
    if (fieldLines.empty())
        return problem(QCoreApplication::translate(
                           "printing::ReportDefinition",
                           "no fields are listed (add lines such as \"field: FName = First Name\")")
                           .toStdString());
    // This waits until the end because the layout line may come after the headings.
    if (report.layout == ReportLayout::List && firstHeading)
        return problem(
            atLine(firstHeading, QCoreApplication::translate(
                                     "printing::ReportDefinition",
                                     "a list shows no headings (each field is a column); leave the heading "
                                     "out or use \"layout: full\"")));
    const auto& known = store::tableFields(report.table);
    // Returns an empty string for a known field, else the finished problem. A match also
    // overwrites field with the schema's spelling, so the definition does not depend on the case
    // used in the file.
    auto knownField = [&](std::string& field, int line) -> std::string {
        const auto match = std::find_if(known.begin(), known.end(), [&](const std::string& candidate) {
            return store::equalsIgnoringCase(candidate, field);
        });
        if (match == known.end())
            return atLine(line, QCoreApplication::translate("printing::ReportDefinition",
                                                            "unknown field %1 in the table %2")
                                    .arg(q(inQuotes(field)), q(store::tableName(report.table))));
        field = *match;
        return {};
    };
    for (const auto& [index, line] : fieldLines) {
        ReportItem& item = report.items[index];
        if (std::string unknown = knownField(item.field, line); !unknown.empty())
            return problem(unknown);
        for (std::string& joined : item.joined)
            if (std::string unknown = knownField(joined, line); !unknown.empty())
                return problem(unknown);
        // Taken after the names were corrected. One custom field among joined ones is enough for
        // the caption mark. Headings are not in fieldLines, so the mark in a heading passes and is
        // shown as plain text.
        const std::vector<std::string> fields = item.fields();
        if (item.text.find(kCaptionMark) != std::string::npos &&
            std::none_of(fields.begin(), fields.end(),
                         [&](const std::string& field) { return isCustomField(report.table, field); }))
            return problem(
                atLine(line, QCoreApplication::translate(
                                 "printing::ReportDefinition",
                                 "%1 stands for the caption of a custom field, and this line shows none")
                                 .arg(q(kCaptionMark))));
    }
    return {std::move(report), {}};
}

// The problems found here begin with "it" and do not name the file; those of parseReport are
// passed on unchanged.
ReportParse readReportFile(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    // The calls that take this report a failure through it instead of throwing.
    std::error_code error;
    if (!fs::exists(file, error))
        return problem(
            QCoreApplication::translate("printing::ReportDefinition", "it does not exist").toStdString());
    // Keeps folders and devices out before their size is asked for or they are opened.
    if (!fs::is_regular_file(file, error))
        return problem(
            QCoreApplication::translate("printing::ReportDefinition", "it is not a file").toStdString());
    const auto size = fs::file_size(file, error);
    // Has to come before the size test: a failed file_size returns the largest possible number,
    // which would be reported as a file that is too large.
    if (error)
        return problem(
            QCoreApplication::translate("printing::ReportDefinition", "it cannot be read").toStdString());
    // A file of exactly 1048576 bytes is still read; one byte more is refused before its contents
    // are loaded.
    if (size > kMaxReportFileSize)
        return problem(
            QCoreApplication::translate("printing::ReportDefinition", "it is too large to be a report file")
                .toStdString());
    // Binary mode hands over the bytes unchanged; parseReport deals with carriage returns itself.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return problem(
            QCoreApplication::translate("printing::ReportDefinition", "it cannot be read").toStdString());
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return problem(
            QCoreApplication::translate("printing::ReportDefinition", "it cannot be read").toStdString());

    // The definition holds strings of its own, so text may go when this returns.
    return parseReport(text);
}

} // namespace printing
