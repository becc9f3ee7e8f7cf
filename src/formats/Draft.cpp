#include "formats/Draft.h"

#include "formats/Text.h"

#include <stdexcept>

namespace formats {
namespace {

int indexOf(store::Table table, std::string_view field) {
    const int index = moduleFieldIndex(table, field);
    if (index < 0)
        throw std::logic_error("no field " + std::string(field) + " in the module");
    return index;
}

} // namespace

Draft::Draft(store::Table table) : table_(table), texts_(moduleFields(table).size()) {}

std::string& Draft::operator[](std::string_view field) {
    return texts_[indexOf(table_, field)];
}

const std::string& Draft::operator[](std::string_view field) const {
    return texts_[indexOf(table_, field)];
}

void Draft::append(std::string_view field, std::string_view separator, std::string_view text) {
    std::string& target = (*this)[field];
    if (!target.empty())
        target += separator;
    target += text;
}

bool Draft::hasText() const {
    for (const std::string& text : texts_)
        if (!isBlank(text))
            return true;
    return false;
}

void ImportContext::keepInNotes(Draft& draft, std::string_view notesField, std::string_view label,
                                std::string_view text) {
    if (isBlank(text))
        return;
    draft.append(notesField, "\n", std::string(label) + ": " + std::string(text));
    countName(summary_.keptInNotes, label);
}

void ImportContext::ignoreProperty(std::string_view name) {
    countName(summary_.ignoredProperties, name);
}

void ImportContext::dateKeptAsText(const ItemRef& item, std::string_view field, std::string_view text) {
    summary_.datesAsText.push_back({item, std::string(field), std::string(text)});
}

void ImportContext::skip(std::string_view what, std::string_view reason) {
    for (SkippedItems& skipped : summary_.skipped)
        if (skipped.what == what && skipped.reason == reason) {
            ++skipped.count;
            return;
        }
    summary_.skipped.push_back({std::string(what), std::string(reason), 1});
}

std::vector<std::string> finishDraft(const Draft& draft, const ItemRef& item, ImportContext& context) {
    const store::Table table = draft.table();
    const auto& fields = moduleFields(table);
    Draft fitted = draft;
    // Line fields first, as their whole texts may add to the notes.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const ModuleField& field = fields[i];
        if (isNotesField(field) || field.limit == 0)
            continue;
        const std::string& text = draft.texts()[i];
        if (utf16Length(text) <= static_cast<std::size_t>(field.limit))
            continue;
        const std::string label = fieldLabel(field, context.captions());
        fitted[field.name] = cutToLimit(text, field.limit);
        fitted.append(field.notes, "\n", label + ": " + text);
        context.summary().shortened.push_back(
            {item, label, fieldLabel(table, field.notes, context.captions()), 0});
    }
    for (const ModuleField& field : fields) {
        if (!isNotesField(field))
            continue;
        std::string& notes = fitted[field.name];
        if (field.limit > 0 && utf16Length(notes) > static_cast<std::size_t>(field.limit)) {
            const std::string kept = cutToLimit(notes, field.limit);
            context.summary().shortened.push_back(
                {item, fieldLabel(field, context.captions()), {}, utf16Length(notes) - utf16Length(kept)});
            notes = kept;
        }
        if (notes.empty())
            notes = " ";
    }
    return fitted.texts();
}

void countName(std::vector<NamedCount>& counts, std::string_view name) {
    for (NamedCount& entry : counts)
        if (entry.name == name) {
            ++entry.count;
            return;
        }
    counts.push_back({std::string(name), 1});
}

} // namespace formats
