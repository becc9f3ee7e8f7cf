#pragma once

#include "store/Schema.h"
#include "store/Settings.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

// The user's four captions: CustomPhT, CustomPhB, CustomCal, CustomJour.
using Captions = std::array<std::string, 4>;

// A field of a module as import and export see it.
struct ModuleField {
    std::string_view name; // the field in its table
    std::string_view
        label;     // its label on screen, qualified by its group ("Home Phone"); empty for custom fields
    int limit = 0; // how many UTF-16 units the window lets the user type; 0 for none
    std::string_view notes; // the notes field that keeps the whole of a text too long for this one; empty for
                            // a notes field
    std::optional<store::Caption> caption; // for a custom field: the caption that names it
    std::string_view captionPrefix;        // put before the caption in its label ("Home ", "Business ")
};

// The fields of a module table that hold the user's texts (not the print mark), in the table's order.
const std::vector<ModuleField>& moduleFields(store::Table table);
std::vector<std::string> moduleFieldNames(store::Table table);
int moduleFieldIndex(store::Table table, std::string_view field); // -1 when not a module field

// The label of a field for people and CSV headers: the fixed label, or for a custom field the user's
// caption (trimmed; "Custom" when empty) after its prefix.
std::string fieldLabel(const ModuleField& field, const Captions& captions);
std::string fieldLabel(store::Table table, std::string_view field, const Captions& captions);

// Whether the field is a notes field (it keeps what does not fit elsewhere).
bool isNotesField(const ModuleField& field);

// The captions of the settings, or none set when the organizer has no settings record.
Captions captionsOf(const std::optional<store::Settings>& settings);

} // namespace formats
