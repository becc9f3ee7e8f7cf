#include "search/SearchFields.h"

namespace search {
namespace {

const QString kPhone = QStringLiteral("Phone/Address Book - ");
const QString kPhoneHome = QStringLiteral("Phone/Address Book - Home Info, ");
const QString kPhoneBusiness = QStringLiteral("Phone/Address Book - Business Info, ");
const QString kCalendar = QStringLiteral("Calendar/Scheduler - ");
const QString kJournal = QStringLiteral("Journal/Diary - ");

const std::vector<SearchField>& phoneFields() {
    static const std::vector<SearchField> fields = {
        {"FName", kPhone + "First Name", {}},
        {"MName", kPhone + "Middle Name", {}},
        {"LName", kPhone + "Last Name", {}},
        {"BDay", kPhone + "Birthday", {}},
        {"Ann", kPhone + "Anniversary", {}},
        {"Custom", kPhone, store::Caption::PhonePersonal},
        {"HAreacode", kPhoneHome + "Area Code", {}},
        {"HPhone", kPhoneHome + "Phone Number", {}},
        {"HAddress", kPhoneHome + "Address", {}},
        {"HCity", kPhoneHome + "City", {}},
        {"HState", kPhoneHome + "State", {}},
        {"HZIP", kPhoneHome + "ZIP Code", {}},
        {"HCustom", kPhoneHome, store::Caption::PhoneAddress},
        {"HNotes", kPhoneHome + "Notes", {}},
        {"BAreacode", kPhoneBusiness + "Area Code", {}},
        {"BPhone", kPhoneBusiness + "Phone Number", {}},
        {"BAddress", kPhoneBusiness + "Address", {}},
        {"BCity", kPhoneBusiness + "City", {}},
        {"BState", kPhoneBusiness + "State", {}},
        {"BZIP", kPhoneBusiness + "ZIP Code", {}},
        {"BCustom", kPhoneBusiness, store::Caption::PhoneAddress},
        {"BNotes", kPhoneBusiness + "Notes", {}},
    };
    return fields;
}

const SearchField kCalendarCustom{"Custom", kCalendar, store::Caption::Calendar};
const SearchField kCalendarNotes{"Notes", kCalendar + "Notes", {}};

const std::vector<SearchField>& calendarFields(bool keyed) {
    static const std::vector<SearchField> common = {
        {"Date", kCalendar + "Date", {}},        {"Time", kCalendar + "Time", {}},
        {"Event", kCalendar + "Event", {}},      {"Location", kCalendar + "Location", {}},
        {"WithWho", kCalendar + "With Who", {}},
    };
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
        {"Date", kJournal + "Date", {}},
        {"Custom", kJournal, store::Caption::Journal},
        {"Entry", kJournal + "Entry", {}},
    };
    return fields;
}

const std::vector<SearchField>& fieldsOf(store::Table table, bool keyed) {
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
