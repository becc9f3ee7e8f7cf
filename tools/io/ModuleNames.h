#pragma once

#include "store/Schema.h"

#include <optional>
#include <string_view>

// The module a command-line name stands for: phone, calendar or journal.
inline std::optional<store::Table> moduleFromName(std::string_view name) {
    if (name == "phone")
        return store::Table::Phone;
    if (name == "calendar")
        return store::Table::Planner;
    if (name == "journal")
        return store::Table::Journal;
    return std::nullopt;
}
