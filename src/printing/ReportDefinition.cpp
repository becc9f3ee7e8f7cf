/*
 * Turns the text of a report file into a ReportDefinition, or into one message that names the
 * first problem found. readReportFile() checks the file and loads it whole, then parseReport()
 * works in two stages. The first goes line by line, filling the definition and noting where each
 * field line stood; the second runs once the table is known, checks the names against it and
 * replaces them with the table's own spelling. Directives may therefore come in any order, though
 * headings and fields keep theirs, as it is the order of the report.
 */
#include "printing/ReportDefinition.h"

#include "store/Fields.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace printing {
namespace {

// Strips blanks and tabs only; the parser removes a carriage return itself before calling this.
std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string lower(std::string_view text) {
    std::string result(text);
    // The lambda takes unsigned char because tolower is undefined for the negative values a plain
    // char can hold.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// A piece of the file quoted back in a message, short enough to read; never cut inside a UTF-8 character.
std::string inQuotes(std::string_view text) {
    constexpr size_t kLongest = 40;
    if (text.size() <= kLongest)
        return "\"" + std::string(text) + "\"";
    // text[cut] is the first byte left out. If it continues a character, the cut moves back to
    // where that character begins: with a two-byte character at 39 and 40, cut drops to 39 and the
    // whole character goes.
    size_t cut = kLongest;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return "\"" + std::string(text.substr(0, cut)) + "...\"";
}

std::string atLine(int line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

// An empty definition is what marks failure; the text only explains it.
ReportParse problem(std::string text) {
    return {std::nullopt, std::move(text)};
}

// Where a directive that may appear once was first given; 0 when not yet.
struct Once {
    int line = 0;
    std::string repeated(int at, const char* what) const {
        return atLine(at, std::string("a second ") + what + " (the first is on line " + std::to_string(line) +
                              ")");
    }
};

} // namespace

std::vector<std::string> ReportItem::fields() const {
    std::vector<std::string> result;
    if (kind != Kind::Field)
        return result;
    result.push_back(field);
    result.insert(result.end(), joined.begin(), joined.end());
    return result;
}

// A field listed on two lines appears twice, and must: itemTexts() in ReportDocument.cpp steps
// through a record by one value for each field of each item.
std::vector<std::string> ReportDefinition::fields() const {
    std::vector<std::string> result;
    for (const ReportItem& item : items)
        for (std::string& field : item.fields())
            result.push_back(std::move(field));
    return result;
}

// A name the table does not have gives false, not an error.
bool isCustomField(store::Table table, std::string_view field) {
    const auto known = store::fieldNamed(table, field);
    return known && store::fieldInfo(*known).caption.has_value();
}

ReportParse parseReport(std::string_view text) {
    // Left in place, the mark would stick to the first line, and a keyword there would not be
    // recognised.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());

    ReportDefinition report;
    Once title, table, records, layout;
    int firstHeading = 0; // the line of the first heading, which a list cannot show
    // Field names are checked once the table is known, which may be given after them.
    std::vector<std::pair<size_t, int>> fieldLines;

    int lineNumber = 0;
    // The <= allows a last pass at the very end of the text, so "a\n" yields "a" and then an empty
    // line, which is skipped. Without a final newline, start ends up past the size and the loop
    // stops.
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        const std::string_view line = trim(raw);
        // A # counts as a comment only at the start of a line; later on it is part of the value.
        if (line.empty() || line.front() == '#')
            continue;

        // The first colon divides the line, so "title: Calls: home" keeps "Calls: home" as its
        // title.
        const auto colon = line.find(':');
        if (colon == std::string_view::npos)
            return problem(atLine(lineNumber, "expected \"keyword: value\" but found " + inQuotes(line)));
        const std::string keyword = lower(trim(line.substr(0, colon)));
        const std::string_view value = trim(line.substr(colon + 1));

        if (keyword == "title") {
            if (title.line)
                return problem(title.repeated(lineNumber, "title"));
            if (value.empty())
                return problem(atLine(lineNumber, "the title is empty"));
            title.line = lineNumber;
            report.title = value;
        } else if (keyword == "table") {
            if (table.line)
                return problem(table.repeated(lineNumber, "table"));
            bool found = false;
            for (store::Table candidate : store::kModuleTables) {
                if (store::equalsIgnoringCase(value, store::tableName(candidate))) {
                    report.table = candidate;
                    found = true;
                }
            }
            // Config is a real table name, so it gets a reason of its own instead of being called
            // unknown.
            if (!found && store::equalsIgnoringCase(value, store::tableName(store::Table::Config)))
                return problem(atLine(lineNumber,
                                      "the table Config holds the settings and cannot be reported "
                                      "(use Phone, Planner or Journal)"));
            if (!found)
                return problem(atLine(lineNumber, "unknown table " + inQuotes(value) +
                                                      " (use Phone, Planner or Journal)"));
            table.line = lineNumber;
        } else if (keyword == "records") {
            if (records.line)
                return problem(records.repeated(lineNumber, "records line"));
            if (store::equalsIgnoringCase(value, "marked"))
                report.records = RecordSelection::Marked;
            else if (store::equalsIgnoringCase(value, "all"))
                report.records = RecordSelection::All;
            else
                return problem(
                    atLine(lineNumber, "records must be \"marked\" or \"all\", not " + inQuotes(value)));
            records.line = lineNumber;
        } else if (keyword == "layout") {
            if (layout.line)
                return problem(layout.repeated(lineNumber, "layout"));
            if (store::equalsIgnoringCase(value, "full"))
                report.layout = ReportLayout::Full;
            else if (store::equalsIgnoringCase(value, "list"))
                report.layout = ReportLayout::List;
            else
                return problem(
                    atLine(lineNumber, "layout must be \"full\" or \"list\", not " + inQuotes(value)));
            layout.line = lineNumber;
        } else if (keyword == "heading") {
            if (value.empty())
                return problem(atLine(lineNumber, "the heading is empty"));
            if (!firstHeading)
                firstHeading = lineNumber;
            report.items.push_back({ReportItem::Kind::Heading, {}, std::string(value), {}});
        } else if (keyword == "field") {
            // Without an equals sign the position is npos, and substr then takes the whole value
            // as names. Any further equals sign belongs to the label.
            const auto equals = value.find('=');
            const std::string_view names = trim(value.substr(0, equals));
            if (names.empty())
                return problem(atLine(lineNumber, "the field name is missing"));
            // "HAreacode + HPhone": fields shown together.
            std::vector<std::string> fields;
            // The <= catches a trailing plus: in "HAreacode +" the plus is at 10, start becomes
            // 11, equal to the size, and the empty name found there is refused.
            for (size_t start = 0; start <= names.size();) {
                size_t plus = names.find('+', start);
                if (plus == std::string_view::npos)
                    plus = names.size();
                const std::string_view name = trim(names.substr(start, plus - start));
                if (name.empty())
                    return problem(atLine(lineNumber, "a field name is missing next to \"+\""));
                fields.emplace_back(name);
                start = plus + 1;
            }
            // The default label is the names as typed, plus signs included; the later spelling
            // correction does not touch it.
            std::string_view label = names;
            if (equals != std::string_view::npos) {
                label = trim(value.substr(equals + 1));
                if (label.empty())
                    return problem(atLine(lineNumber, "the label after \"=\" is empty"));
            }
            // Noted before the push, so the size is the index the new item will get. An index
            // stays valid when the vector grows, where a pointer would not.
            fieldLines.emplace_back(report.items.size(), lineNumber);
            report.items.push_back({ReportItem::Kind::Field, fields.front(), std::string(label),
                                    std::vector<std::string>(fields.begin() + 1, fields.end())});
        } else if (keyword.empty()) {
            return problem(atLine(lineNumber, "a keyword is missing before \":\""));
        } else {
            return problem(atLine(lineNumber, "unknown keyword " + inQuotes(keyword) +
                                                  " (use title, table, records, layout, heading or field)"));
        }
    }

    // Records and layout may be left out and fall back to All and Full. The table has a default
    // too, so only its line number tells whether the file named one.
    if (!title.line)
        return problem("the title is missing (add a line such as \"title: Phone/Address Book\")");
    if (!table.line)
        return problem("the table is missing (add a line such as \"table: Phone\")");
    if (fieldLines.empty())
        return problem("no fields are listed (add lines such as \"field: FName = First Name\")");
    // Checked after the loop because the layout line may follow the headings.
    if (report.layout == ReportLayout::List && firstHeading)
        return problem(atLine(firstHeading,
                              "a list shows no headings (each field is a column); leave the heading "
                              "out or use \"layout: full\""));
    const auto& known = store::tableFields(report.table);
    // Returns an empty string on success and, as a side effect, overwrites the field with the
    // table's spelling; the item must therefore be reached by reference.
    auto knownField = [&](std::string& field, int line) -> std::string {
        const auto match = std::find_if(known.begin(), known.end(), [&](const std::string& candidate) {
            return store::equalsIgnoringCase(candidate, field);
        });
        if (match == known.end())
            return atLine(line, "unknown field " + inQuotes(field) + " in the table " +
                                    std::string(store::tableName(report.table)));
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
        // Taken after the names are corrected. One custom field among the joined ones is enough,
        // and labelOf() uses the caption of the first.
        const std::vector<std::string> fields = item.fields();
        if (item.text.find(kCaptionMark) != std::string::npos &&
            std::none_of(fields.begin(), fields.end(),
                         [&](const std::string& field) { return isCustomField(report.table, field); }))
            return problem(
                atLine(line, std::string(kCaptionMark) +
                                 " stands for the caption of a custom field, and this line shows none"));
    }
    return {std::move(report), {}};
}

ReportParse readReportFile(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    // With an error code these calls do not throw, so a failed lookup comes back as a message like
    // other problems.
    std::error_code error;
    if (!fs::exists(file, error))
        return problem("it does not exist");
    if (!fs::is_regular_file(file, error))
        return problem("it is not a file");
    const auto size = fs::file_size(file, error);
    if (error)
        return problem("it cannot be read");
    // Tested before reading, so an oversized file is not loaded; exactly 1048576 bytes still
    // passes.
    if (size > kMaxReportFileSize)
        return problem("it is too large to be a report file");
    // Binary mode leaves line ends as they are, since the parser handles both kinds.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return problem("it cannot be read");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return problem("it cannot be read");
    // An empty file gets this far and is refused for its missing title.
    return parseReport(text);
}

} // namespace printing
