/*
 * Collects the texts of one record and fits them to the limits of their fields, while a shared
 * summary records what was moved to the notes, cut, ignored or skipped. A Draft is filled first,
 * with the ImportContext taking texts that have no field, and both then go to finishDraft, which
 * works on a copy and returns the texts in field order. A sync reading leaves out the limits and
 * the extra notes lines.
 */
#include "formats/Draft.h"

#include "formats/Text.h"

#include <cassert>

namespace formats {
// One text per field of the module, in the order of moduleFields; finishDraft pairs texts()[i]
// with fields[i] and relies on this.
Draft::Draft(store::Table table) : table_(table), texts_(moduleFields(table).size()) {}

std::string& Draft::operator[](Field field) {
    assert(store::fieldInfo(field).table == table_);
    return texts_[store::fieldIndex(field)];
}

const std::string& Draft::operator[](Field field) const {
    assert(store::fieldInfo(field).table == table_);
    return texts_[store::fieldIndex(field)];
}

void Draft::append(Field field, std::string_view separator, std::string_view text) {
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

void ImportContext::keepInNotes(Draft& draft, Field notesField, std::string_view label,
                                std::string_view text) {
    // Returns before the count too, so the summary names only texts that were really added to the
    // notes.
    if (isBlank(text) || purpose_ == ReadPurpose::Sync)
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
    // Repeats of the same kind and reason share one entry with a rising count.
    for (SkippedItems& skipped : summary_.skipped)
        if (skipped.what == what && skipped.reason == reason) {
            ++skipped.count;
            return;
        }
    summary_.skipped.push_back({std::string(what), std::string(reason), 1});
}

std::vector<std::string> finishDraft(const Draft& draft, const ItemRef& item, ImportContext& context) {
    const auto fields = moduleFields(draft.table());
    Draft fitted = draft;
    if (context.purpose() == ReadPurpose::Sync) {
        for (const FieldInfo& field : fields)
            if (field.isNotes() && fitted[field.field].empty())
                fitted[field.field] = " ";
        return fitted.texts();
    }
    // A line field too long keeps what fits, and its whole text becomes a line "Label: text" of its notes.
    struct Overflow {
        Field notes;
        std::string line;
        // Held as an index because adding to the summary may move its entries in memory.
        std::size_t shortened; // its entry in the summary
        std::size_t cutCharacters;
    };
    std::vector<Overflow> overflows;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldInfo& field = fields[i];
        // A limit of 0 means the field has none.
        if (field.isNotes() || field.limit == 0)
            continue;
        const std::string& text = draft.texts()[i];
        if (utf16Length(text) <= static_cast<std::size_t>(field.limit))
            continue;
        const std::string label = fieldLabel(field, context.captions());
        fitted[field.field] = cutToLimit(text, field.limit);
        // The size of the list is taken before the new entry is pushed, so it is that entry's
        // index; the two steps must keep this order. The entry starts with 0 cut characters
        // because the whole text is expected to reach the notes.
        overflows.push_back({field.notes, label + ": " + text, context.summary().shortened.size(),
                             utf16Length(text) - utf16Length(fitted[field.field])});
        context.summary().shortened.push_back({item, label, fieldLabel(field.notes, context.captions()), 0});
    }
    for (const FieldInfo& field : fields) {
        if (!field.isNotes())
            continue;
        std::string& notes = fitted[field.field];
        std::string lines;
        for (const Overflow& overflow : overflows)
            if (overflow.notes == field.field)
                lines += (lines.empty() ? "" : "\n") + overflow.line;
        // Notes without a limit keep their own text first and gain the lines after it.
        if (field.limit == 0) {
            if (!lines.empty())
                notes += (notes.empty() ? "" : "\n") + lines;
        } else {
            // Notes that may be cut take the whole texts of the other fields first, so a long description
            // never pushes out the title or place it came with.
            if (!lines.empty())
                notes = lines + (notes.empty() ? "" : "\n") + notes;
            if (utf16Length(notes) > static_cast<std::size_t>(field.limit)) {
                const std::string kept = cutToLimit(notes, field.limit);
                // A whole text that did not fit either is told as cut, not as kept in the notes.
                std::size_t end = 0;
                // Finds which lines were lost by adding up where each one ends, in bytes as
                // kept.size() counts, with 1 for the line break between two. Lines of 10 and 20
                // bytes end at 10 and 31, so if 25 bytes were kept, the second is told as cut.
                for (const Overflow& overflow : overflows) {
                    if (overflow.notes != field.field)
                        continue;
                    end += (end == 0 ? 0 : 1) + overflow.line.size();
                    if (end > kept.size()) {
                        ShortenedField& told = context.summary().shortened[overflow.shortened];
                        told.notesField.clear();
                        told.cutCharacters = overflow.cutCharacters;
                    }
                }
                // Cut notes have no other field to go to, so their own entry names none and
                // carries the number of UTF-16 units lost.
                context.summary().shortened.push_back({item,
                                                       fieldLabel(field, context.captions()),
                                                       {},
                                                       utf16Length(notes) - utf16Length(kept)});
                notes = kept;
            }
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
