/*
 * Builds the proposed export name from a fixed word for the table and the format's ending, so
 * Planner with ICalendar gives "Calendar.ics".
 */
#include "exchange/FileNames.h"

namespace exchange {

std::string_view fileSuffix(formats::Format format) {
    switch (format) {
    case formats::Format::VCard:
        return "vcf";
    case formats::Format::ICalendar:
        return "ics";
    case formats::Format::Csv:
        return "csv";
    }
    // Reached only by a value outside the enumerators; the proposed name would then end in a bare
    // dot.
    return {};
}

std::string proposedExportName(store::Table table, formats::Format format) {
    std::string name;
    switch (table) {
    case store::Table::Phone:
        name = "Phone";
        break;
    case store::Table::Planner:
        name = "Calendar";
        break;
    case store::Table::Journal:
        name = "Journal";
        break;
    case store::Table::Config:
        name = "Settings";
        break;
    }
    return name + "." + std::string(fileSuffix(format));
}

} // namespace exchange
