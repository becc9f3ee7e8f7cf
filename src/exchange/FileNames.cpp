#include "exchange/FileNames.h"

namespace exchange {

std::string_view fileSuffix(Format format) {
    switch (format) {
    case Format::VCard:
        return "vcf";
    case Format::ICalendar:
        return "ics";
    case Format::Csv:
        return "csv";
    }
    return {};
}

std::string proposedExportName(store::Table table, Format format) {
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
