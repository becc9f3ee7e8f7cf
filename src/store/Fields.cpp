/*
 * Answers every question about a field from one constant table. The table follows the order of the
 * Field enumerators, so an enumerator's value is its index, and the fields of one module stand
 * together, so a module is a slice of the table. fieldIndex() and fieldNamed() work on the slice
 * that moduleFields() cuts out. Compile-time checks guard the order, and the references and spans
 * handed out stay valid for the whole run because the table is static.
 */
#include "store/Fields.h"

#include <array>

namespace store {
namespace {

constexpr int kNameLimit = 25;
constexpr int kLineLimit = 35;
// Planner's notes are the one notes field with a limit; HNotes, BNotes and Entry have 0.
constexpr int kCalendarNotesLimit = 1500;

using F = Field;
using T = Table;

// In the order of the enumerators, which is each table's order.
constexpr std::array<FieldInfo, 32> kFields = {{
    {F::FName, T::Phone, "FName", "First Name", kNameLimit, F::HNotes, {}, ""},
    {F::MName, T::Phone, "MName", "Middle Name", kNameLimit, F::HNotes, {}, ""},
    {F::LName, T::Phone, "LName", "Last Name", kNameLimit, F::HNotes, {}, ""},
    {F::BDay, T::Phone, "BDay", "Birthday", kNameLimit, F::HNotes, {}, ""},
    {F::Ann, T::Phone, "Ann", "Anniversary", kNameLimit, F::HNotes, {}, ""},
    {F::PhoneCustom, T::Phone, "Custom", "", kNameLimit, F::HNotes, Caption::PhonePersonal, ""},
    {F::HAreacode, T::Phone, "HAreacode", "Home Area Code", kLineLimit, F::HNotes, {}, ""},
    {F::HPhone, T::Phone, "HPhone", "Home Phone", kLineLimit, F::HNotes, {}, ""},
    {F::HAddress, T::Phone, "HAddress", "Home Address", kLineLimit, F::HNotes, {}, ""},
    {F::HCity, T::Phone, "HCity", "Home City", kLineLimit, F::HNotes, {}, ""},
    {F::HState, T::Phone, "HState", "Home State", kLineLimit, F::HNotes, {}, ""},
    {F::HZIP, T::Phone, "HZIP", "Home ZIP", kLineLimit, F::HNotes, {}, ""},
    {F::HCustom, T::Phone, "HCustom", "", kLineLimit, F::HNotes, Caption::PhoneAddress, "Home "},
    {F::HNotes, T::Phone, "HNotes", "Home Notes", 0, F::HNotes, {}, ""},
    {F::BAreacode, T::Phone, "BAreacode", "Business Area Code", kLineLimit, F::BNotes, {}, ""},
    {F::BPhone, T::Phone, "BPhone", "Business Phone", kLineLimit, F::BNotes, {}, ""},
    {F::BAddress, T::Phone, "BAddress", "Business Address", kLineLimit, F::BNotes, {}, ""},
    {F::BCity, T::Phone, "BCity", "Business City", kLineLimit, F::BNotes, {}, ""},
    {F::BState, T::Phone, "BState", "Business State", kLineLimit, F::BNotes, {}, ""},
    {F::BZIP, T::Phone, "BZIP", "Business ZIP", kLineLimit, F::BNotes, {}, ""},
    {F::BCustom, T::Phone, "BCustom", "", kLineLimit, F::BNotes, Caption::PhoneAddress, "Business "},
    {F::BNotes, T::Phone, "BNotes", "Business Notes", 0, F::BNotes, {}, ""},
    {F::PlannerDate, T::Planner, "Date", "Date", kLineLimit, F::PlannerNotes, {}, ""},
    {F::Time, T::Planner, "Time", "Time", kLineLimit, F::PlannerNotes, {}, ""},
    {F::Event, T::Planner, "Event", "Event", kLineLimit, F::PlannerNotes, {}, ""},
    {F::Location, T::Planner, "Location", "Location", kLineLimit, F::PlannerNotes, {}, ""},
    {F::WithWho, T::Planner, "WithWho", "With Who", kLineLimit, F::PlannerNotes, {}, ""},
    {F::PlannerCustom, T::Planner, "Custom", "", kLineLimit, F::PlannerNotes, Caption::Calendar, ""},
    {F::PlannerNotes, T::Planner, "Notes", "Notes", kCalendarNotesLimit, F::PlannerNotes, {}, ""},
    {F::JournalDate, T::Journal, "Date", "Date", kLineLimit, F::Entry, {}, ""},
    {F::JournalCustom, T::Journal, "Custom", "", kLineLimit, F::Entry, Caption::Journal, ""},
    {F::Entry, T::Journal, "Entry", "Entry", 0, F::Entry, {}, ""},
}};

// Compares each entry's enumerator with its position: MName has the value 1 and must stand at
// index 1. Two entries swapped would otherwise make fieldInfo() describe the wrong field without
// any error.
constexpr bool inEnumeratorOrder() {
    for (std::size_t i = 0; i < kFields.size(); ++i)
        if (static_cast<std::size_t>(kFields[i].field) != i)
            return false;
    return true;
}
static_assert(inEnumeratorOrder(), "the catalogue lists the fields in the order of their enumerators");
// The order check alone would still pass if the array were shortened at its end, so the last entry
// is checked too.
static_assert(kFields.back().field == F::Entry, "every field is in the catalogue");

// A module ends where the next begins: the starts 0, 22 and 29 give Phone 22 fields, Planner 7 and
// Journal 3. A new enumerator therefore has to go inside its own module's group.
constexpr std::size_t kPhoneFirst = static_cast<std::size_t>(F::FName);
constexpr std::size_t kPlannerFirst = static_cast<std::size_t>(F::PlannerDate);
constexpr std::size_t kJournalFirst = static_cast<std::size_t>(F::JournalDate);

} // namespace

// The index is not checked, so field must be one of the enumerators.
const FieldInfo& fieldInfo(Field field) {
    return kFields[static_cast<std::size_t>(field)];
}

std::span<const FieldInfo> moduleFields(Table table) {
    const std::span<const FieldInfo> all(kFields);
    switch (table) {
    case Table::Phone:
        return all.subspan(kPhoneFirst, kPlannerFirst - kPhoneFirst);
    case Table::Planner:
        return all.subspan(kPlannerFirst, kJournalFirst - kPlannerFirst);
    case Table::Journal:
        return all.subspan(kJournalFirst);
    case Table::Config:
        break;
    }
    return {};
}

// Both pointers lead into kFields, so their distance is the place in the module: Event is 24 in
// the table, Planner starts at 22, and the result is 2.
int fieldIndex(Field field) {
    const FieldInfo& info = fieldInfo(field);
    return static_cast<int>(&info - moduleFields(info.table).data());
}

// Searches one module only, because column names repeat: "Date" is PlannerDate in Planner and
// JournalDate in Journal. Config's slice is empty, so it finds nothing there.
std::optional<Field> fieldNamed(Table table, std::string_view name) {
    for (const FieldInfo& info : moduleFields(table))
        if (equalsIgnoringCase(info.name, name))
            return info.field;
    return std::nullopt;
}

// Config has no fields, but a Field must be returned, so it gets Phone's answer here and in
// notesField().
Field customField(Table table) {
    switch (table) {
    case Table::Planner:
        return F::PlannerCustom;
    case Table::Journal:
        return F::JournalCustom;
    case Table::Phone:
    case Table::Config:
        break;
    }
    return F::PhoneCustom;
}

// For Phone this is not where every long text goes: a home field such as HPhone names HNotes in
// its FieldInfo::notes.
Field notesField(Table table) {
    switch (table) {
    case Table::Planner:
        return F::PlannerNotes;
    case Table::Journal:
        return F::Entry;
    case Table::Phone:
    case Table::Config:
        break;
    }
    return F::BNotes;
}

} // namespace store
