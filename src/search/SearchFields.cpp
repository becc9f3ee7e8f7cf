/*
 * Builds the lists of fields a search reads in each module table, each field paired with the text
 * that tells where a hit was found. Both public orders go through one table switch and differ only
 * for the planner table. The lists are function-local statics, built on first use and unchanged
 * afterwards, because ModuleSearch keeps a pointer to its list and the hits point at single
 * entries.
 */
#include "search/SearchFields.h"

namespace search {
namespace {

using store::Field;

// These strings must stay above the calendar constants built from them: objects at namespace scope
// in one file are initialized from top to bottom.
const QString kPhone = QStringLiteral("Phone/Address Book - ");
const QString kPhoneHome = QStringLiteral("Phone/Address Book - Home Info, ");
const QString kPhoneBusiness = QStringLiteral("Phone/Address Book - Business Info, ");
const QString kCalendar = QStringLiteral("Calendar/Scheduler - ");
const QString kJournal = QStringLiteral("Journal/Diary - ");

const std::vector<SearchField>& phoneFields() {
    // Order matters here: an exact scan reports a record's hits in this order, and a keyed search
    // sorts its hits by entry address, so moving a line reorders the results. Custom fields carry
    // the bare prefix, since their caption is added after it.
    static const std::vector<SearchField> fields = {
        {Field::FName, kPhone + "First Name"},
        {Field::MName, kPhone + "Middle Name"},
        {Field::LName, kPhone + "Last Name"},
        {Field::BDay, kPhone + "Birthday"},
        {Field::Ann, kPhone + "Anniversary"},
        {Field::PhoneCustom, kPhone},
        {Field::HAreacode, kPhoneHome + "Area Code"},
        {Field::HPhone, kPhoneHome + "Phone Number"},
        {Field::HAddress, kPhoneHome + "Address"},
        {Field::HCity, kPhoneHome + "City"},
        {Field::HState, kPhoneHome + "State"},
        {Field::HZIP, kPhoneHome + "ZIP Code"},
        {Field::HCustom, kPhoneHome},
        {Field::HNotes, kPhoneHome + "Notes"},
        {Field::BAreacode, kPhoneBusiness + "Area Code"},
        {Field::BPhone, kPhoneBusiness + "Phone Number"},
        {Field::BAddress, kPhoneBusiness + "Address"},
        {Field::BCity, kPhoneBusiness + "City"},
        {Field::BState, kPhoneBusiness + "State"},
        {Field::BZIP, kPhoneBusiness + "ZIP Code"},
        {Field::BCustom, kPhoneBusiness},
        {Field::BNotes, kPhoneBusiness + "Notes"},
    };
    return fields;
}

const SearchField kCalendarCustom{Field::PlannerCustom, kCalendar};
const SearchField kCalendarNotes{Field::PlannerNotes, kCalendar + "Notes"};

const std::vector<SearchField>& calendarFields(bool keyed) {
    static const std::vector<SearchField> common = {
        {Field::PlannerDate, kCalendar + "Date"}, {Field::Time, kCalendar + "Time"},
        {Field::Event, kCalendar + "Event"},      {Field::Location, kCalendar + "Location"},
        {Field::WithWho, kCalendar + "With Who"},
    };
    // Both lists copy the five common fields to indexes 0 to 4. Here the custom field follows at 5
    // and the notes at 6; in the keyed list the two are swapped. They are separate vectors, so an
    // entry's address can be compared only with others from the same list.
    static const std::vector<SearchField> scan = [] {
        auto fields = common;
        fields.push_back(kCalendarCustom);
        fields.push_back(kCalendarNotes);
        return fields;
    }();
    static const std::vector<SearchField> keyedFields = [] {
        auto fields = common;
        fields.push_back(kCalendarNotes);
        fields.push_back(kCalendarCustom);
        return fields;
    }();
    return keyed ? keyedFields : scan;
}

const std::vector<SearchField>& journalFields() {
    static const std::vector<SearchField> fields = {
        {Field::JournalDate, kJournal + "Date"},
        {Field::JournalCustom, kJournal},
        {Field::Entry, kJournal + "Entry"},
    };
    return fields;
}

const std::vector<SearchField>& fieldsOf(store::Table table, bool keyed) {
    // Returned for a table without searchable fields, such as Config. It is static so that the
    // reference outlives the call.
    static const std::vector<SearchField> none;
    switch (table) {
    case store::Table::Phone:
        return phoneFields();
    case store::Table::Planner:
        return calendarFields(keyed);
    case store::Table::Journal:
        return journalFields();
    case store::Table::Config:
        break;
    }
    return none;
}

} // namespace

const std::vector<SearchField>& scanOrder(store::Table table) {
    return fieldsOf(table, false);
}

const std::vector<SearchField>& keyedOrder(store::Table table) {
    return fieldsOf(table, true);
}

} // namespace search
