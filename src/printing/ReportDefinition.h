#pragma once

#include "store/Schema.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace printing {

// Which records of the table a report lists.
enum class RecordSelection { Marked, All };

// How a report shows each record: a block of "Label: value" lines with headings between groups (full), or
// one row of a table whose columns are the fields (list, such as a phone list or an agenda).
enum class ReportLayout { Full, List };

// The mark in a label that stands for the user's caption of a custom field ("field: HCustom = Home
// {caption}").
inline constexpr std::string_view kCaptionMark = "{caption}";

// One line of every record's block (one column of the list): a field, or several fields shown together
// with a blank between them ("field: HAreacode + HPhone = Home Phone"), with its label; or a heading
// between groups of fields.
struct ReportItem {
    enum class Kind { Field, Heading };
    Kind kind = Kind::Field;
    std::string field;               // the field's name as the organizer spells it (Field only)
    std::string text;                // the label of a field, or the heading's text
    std::vector<std::string> joined; // further fields shown after the first one (Field only)

    // The item's fields: field, then the joined ones.
    std::vector<std::string> fields() const;
};

// What a report file says: the title, the table, which records, the layout and which lines per record.
struct ReportDefinition {
    std::string title;
    store::Table table = store::Table::Phone;
    RecordSelection records = RecordSelection::All;
    ReportLayout layout = ReportLayout::Full;
    std::vector<ReportItem> items;

    // The fields of the items, in order (an item of joined fields gives them all).
    std::vector<std::string> fields() const;
};

// Whether a field of a table is one of the custom fields whose caption the user chooses.
bool isCustomField(store::Table table, std::string_view field);

// The outcome of reading a report: the definition, or a problem for the user (e.g. "line 4: unknown
// field "Nmae" in the table Phone").
struct ReportParse {
    std::optional<ReportDefinition> definition;
    std::string problem;
};

// Parses the text of a report file; the format is described in data/reports/README.md.
ReportParse parseReport(std::string_view text);

// Reads and parses a report file. A missing or unreadable file is a problem like a malformed one.
ReportParse readReportFile(const std::filesystem::path& file);

// The largest report file read; anything bigger is not a report file.
inline constexpr std::uintmax_t kMaxReportFileSize = 1024 * 1024;

} // namespace printing
