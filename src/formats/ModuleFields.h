#pragma once

#include "store/Fields.h"
#include "store/Settings.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace formats {

// The catalogue of the modules' fields is the store's; the formats name fields by it.
using store::Field;
using store::FieldInfo;
using store::moduleFields;

// The user's four captions: CustomPhT, CustomPhB, CustomCal, CustomJour.
using Captions = std::array<std::string, 4>;

// The column names of a module's fields, in the table's order, as a batch of new records names them.
std::vector<std::string> moduleFieldNames(store::Table table);

// The label of a field for people and CSV headers: the fixed label, or for a custom field the user's
// caption (trimmed; "Custom" when empty) after its prefix.
std::string fieldLabel(const FieldInfo& field, const Captions& captions);
std::string fieldLabel(Field field, const Captions& captions);

// The captions of the settings, or none set when the organizer has no settings record.
Captions captionsOf(const std::optional<store::Settings>& settings);

} // namespace formats
