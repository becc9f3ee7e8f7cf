#pragma once

#include "formats/ModuleFields.h"
#include "formats/Summary.h"

#include <map>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

// A record of a module being filled from one item of a file, before it is fitted to the fields' limits.
class Draft {
public:
    explicit Draft(store::Table table);

    store::Table table() const { return table_; }
    // The text of a field of the draft's module (a field of another module is a programming error).
    std::string& operator[](Field field);
    const std::string& operator[](Field field) const;
    const std::vector<std::string>& texts() const { return texts_; }

    // Adds text to a field, after the separator when the field holds text already.
    void append(Field field, std::string_view separator, std::string_view text);
    bool hasText() const; // whether any field holds more than blanks

private:
    store::Table table_;
    std::vector<std::string> texts_;
};

// What a reading is for. A file import fits each text to its field's typing limit and keeps in the notes
// what has no field of its own. A sync reading keeps every text whole (the window keeps a longer stored
// text whole too) and folds nothing into the notes: what has no field stays on the server's item, where
// the next write keeps it, so reading an item again after writing it gives the same record.
enum class ReadPurpose { FileImport, Sync };

// The shared state of one import: the user's captions and the summary the mappings add to.
class ImportContext {
public:
    ImportContext(Captions captions, ImportSummary& summary, std::stop_token stop = {},
                  ReadPurpose purpose = ReadPurpose::FileImport)
        : captions_(std::move(captions)), summary_(summary), stop_(std::move(stop)), purpose_(purpose) {}

    const Captions& captions() const { return captions_; }
    ReadPurpose purpose() const { return purpose_; }
    // Whether the import was cancelled: the mappings then end early and their result is not used.
    bool stopAsked() const { return stop_.stop_requested(); }
    ImportSummary& summary() { return summary_; }

    // Keeps a text that has no field of its own as a line "label: text" of the draft's notes field (a sync
    // reading leaves it on the item instead).
    void keepInNotes(Draft& draft, Field notesField, std::string_view label, std::string_view text);
    // Counts a property (vCard, iCalendar) that the organizer does not keep.
    void ignoreProperty(std::string_view name);
    void dateKeptAsText(const ItemRef& item, std::string_view field, std::string_view text);
    void skip(std::string_view what, std::string_view reason);

private:
    Captions captions_;
    ImportSummary& summary_;
    std::stop_token stop_;
    ReadPurpose purpose_;
};

// A draft fitted to its fields: a text longer than its field keeps what fits there and its whole text
// goes into the record's notes as "Label: text"; a notes field with a limit of its own (the appointment
// notes) is cut and reported; an empty notes field holds a single blank, as Save stores it. What was
// shortened is added to the summary. A sync reading keeps every text whole.
std::vector<std::string> finishDraft(const Draft& draft, const ItemRef& item, ImportContext& context);

// Adds one to the count of a name in a list of counts, keeping the order names first came up in.
void countName(std::vector<NamedCount>& counts, std::string_view name);

} // namespace formats
