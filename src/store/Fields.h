#pragma once

#include "store/Schema.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace store {

// The user's four captions, by index into Settings::captions.
enum class Caption { PhonePersonal = 0, PhoneAddress = 1, Calendar = 2, Journal = 3 };

// Every field of the three modules that holds a text of the user's, one enumerator each, so a field that
// does not exist cannot be named. The print mark is not among them.
enum class Field : std::uint8_t {
    // Phone/Address Book
    FName,
    MName,
    LName,
    BDay,
    Ann,
    PhoneCustom,
    HAreacode,
    HPhone,
    HAddress,
    HCity,
    HState,
    HZIP,
    HCustom,
    HNotes,
    BAreacode,
    BPhone,
    BAddress,
    BCity,
    BState,
    BZIP,
    BCustom,
    BNotes,
    // Calendar/Scheduler
    PlannerDate,
    Time,
    Event,
    Location,
    WithWho,
    PlannerCustom,
    PlannerNotes,
    // Journal/Diary
    JournalDate,
    JournalCustom,
    Entry,
};

// What the organizer knows of a field: where it lives, what people call it, how much can be typed.
struct FieldInfo {
    Field field;
    Table table;
    std::string_view name;  // the column in its table ("FName")
    std::string_view label; // its label, qualified by its group ("Home Phone"); empty for a custom field
    int limit = 0;          // how many UTF-16 units the window lets the user type; 0 for none
    Field notes;            // the notes field that keeps the whole of a text too long for this one; a notes
                            // field names itself
    std::optional<Caption> caption; // for a custom field: the caption that names it
    std::string_view captionPrefix; // put before the caption in its label ("Home ", "Business ")

    bool isNotes() const { return notes == field; }
};

const FieldInfo& fieldInfo(Field field);

// The fields of a module table in the table's order; none for Config.
std::span<const FieldInfo> moduleFields(Table table);

// The field's place among its module's fields (0-based, in the table's order).
int fieldIndex(Field field);

// The module field of a table with a column name, matched without regard to letter case (names read from
// files: report definitions, foreign databases); none when the table has no such field.
std::optional<Field> fieldNamed(Table table, std::string_view name);

// The fields every module has under one name.
Field customField(Table table); // the module's one custom field with a caption of its own (Phone: Custom)
Field notesField(Table table);  // the last notes field: BNotes, Notes, Entry

} // namespace store
