#pragma once

#include "store/Schema.h"

#include <QCoreApplication>
#include <optional>
#include <string>
#include <string_view>

// A text of the tool's in the user's language, for standard output or error.
inline std::string local(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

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
