/*
 * Turns the store's catalogue of fields into the column names and labels the formats show. A
 * custom field's label depends on the user's captions, which captionsOf takes from the settings;
 * without settings all four are empty strings, so fieldLabel falls back to its fixed word.
 */
#include "formats/ModuleFields.h"

namespace formats {
namespace {

// Cuts blanks and tabs only; line breaks stay.
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

} // namespace

std::vector<std::string> moduleFieldNames(store::Table table) {
    std::vector<std::string> names;
    for (const FieldInfo& field : moduleFields(table))
        names.emplace_back(field.name);
    return names;
}

std::string fieldLabel(const FieldInfo& field, const Captions& captions) {
    if (!field.caption)
        return std::string(field.label);
    std::string caption = trimmed(captions[static_cast<int>(*field.caption)]);
    if (caption.empty())
        caption = "Custom";
    return std::string(field.captionPrefix) + caption;
}

std::string fieldLabel(Field field, const Captions& captions) {
    return fieldLabel(store::fieldInfo(field), captions);
}

Captions captionsOf(const std::optional<store::Settings>& settings) {
    return settings ? settings->captions : Captions{};
}

} // namespace formats
