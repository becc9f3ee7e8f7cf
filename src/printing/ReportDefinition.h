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

// One line of every record's block: a field with its label, or a heading between groups of fields.
struct ReportItem {
    enum class Kind { Field, Heading };
    Kind kind = Kind::Field;
    std::string field; // the field's name as the organizer spells it (Field only)
    std::string text;  // the label of a field, or the heading's text
};

// What a report file says: the title, the table, which records and which lines per record.
struct ReportDefinition {
    std::string title;
    store::Table table = store::Table::Phone;
    RecordSelection records = RecordSelection::All;
    std::vector<ReportItem> items;

    // The fields of the items, in order.
    std::vector<std::string> fields() const;
};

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
