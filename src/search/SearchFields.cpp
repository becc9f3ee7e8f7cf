/*
 * Builds the fixed lists of searchable fields for the organizer's tables and turns a field's
 * stored location into the text shown to the user. The two public order functions go through one
 * table switch to lists that are built on first use and then kept unchanged until the program
 * ends. Searches hold pointers into these lists and sort hits by the fields' addresses, so the
 * order of the rows is the order of the results. Locations are stored untranslated, as a module
 * start plus a field name; translation happens only when one is shown, by splitting it at that
 * same start.
 */
#include "search/SearchFields.h"

#include <QCoreApplication>

namespace search {
namespace {

using store::Field;

// The macro only marks the literal for the translation tools and leaves its text unchanged. These
// starts serve both to build the locations and to split them again in shownLocation, so the lists
// must use them rather than spell the text out.
const QString kPhone = QStringLiteral(QT_TRANSLATE_NOOP("search::SearchFields", "Phone/Address Book - "));
const QString kPhoneHome =
    QStringLiteral(QT_TRANSLATE_NOOP("search::SearchFields", "Phone/Address Book - Home Info, "));
const QString kPhoneBusiness =
    QStringLiteral(QT_TRANSLATE_NOOP("search::SearchFields", "Phone/Address Book - Business Info, "));
const QString kCalendar = QStringLiteral(QT_TRANSLATE_NOOP("search::SearchFields", "Calendar/Scheduler - "));
const QString kJournal = QStringLiteral(QT_TRANSLATE_NOOP("search::SearchFields", "Journal/Diary - "));

// Both search methods share this one list. A custom field's row has the bare start as its
// location, because its caption is not fixed text.
const std::vector<SearchField>& phoneFields() {
    static const std::vector<SearchField> fields = {
        {Field::FName, kPhone + QT_TRANSLATE_NOOP("search::SearchFields", "First Name")},
        {Field::MName, kPhone + QT_TRANSLATE_NOOP("search::SearchFields", "Middle Name")},
        {Field::LName, kPhone + QT_TRANSLATE_NOOP("search::SearchFields", "Last Name")},
        {Field::BDay, kPhone + QT_TRANSLATE_NOOP("search::SearchFields", "Birthday")},
        {Field::Ann, kPhone + QT_TRANSLATE_NOOP("search::SearchFields", "Anniversary")},
        {Field::PhoneCustom, kPhone},
        {Field::HAreacode, kPhoneHome + QT_TRANSLATE_NOOP("search::SearchFields", "Area Code")},
        {Field::HPhone, kPhoneHome + QT_TRANSLATE_NOOP("search::SearchFields", "Phone Number")},
        {Field::HAddress, kPhoneHome + QT_TRANSLATE_NOOP("search::SearchFields", "Address")},
        {Field::HCity, kPhoneHome + QT_TRANSLATE_NOOP("search::SearchFields", "City")},
        {Field::HState, kPhoneHome + QT_TRANSLATE_NOOP("search::SearchFields", "State")},
        {Field::HZIP, kPhoneHome + QT_TRANSLATE_NOOP("search::SearchFields", "ZIP Code")},
        {Field::HCustom, kPhoneHome},
        {Field::HNotes, kPhoneHome + QT_TRANSLATE_NOOP("search::SearchFields", "Notes")},
        {Field::BAreacode, kPhoneBusiness + QT_TRANSLATE_NOOP("search::SearchFields", "Area Code")},
        {Field::BPhone, kPhoneBusiness + QT_TRANSLATE_NOOP("search::SearchFields", "Phone Number")},
        {Field::BAddress, kPhoneBusiness + QT_TRANSLATE_NOOP("search::SearchFields", "Address")},
        {Field::BCity, kPhoneBusiness + QT_TRANSLATE_NOOP("search::SearchFields", "City")},
        {Field::BState, kPhoneBusiness + QT_TRANSLATE_NOOP("search::SearchFields", "State")},
        {Field::BZIP, kPhoneBusiness + QT_TRANSLATE_NOOP("search::SearchFields", "ZIP Code")},
        {Field::BCustom, kPhoneBusiness},
        {Field::BNotes, kPhoneBusiness + QT_TRANSLATE_NOOP("search::SearchFields", "Notes")},
    };
    return fields;
}

// Must stay below kCalendar: globals in one file are initialized from top to bottom, and this one
// copies that string.
const SearchField kCalendarCustom{Field::PlannerCustom, kCalendar};
const SearchField kCalendarNotes{Field::PlannerNotes,
                                 kCalendar + QT_TRANSLATE_NOOP("search::SearchFields", "Notes")};

const std::vector<SearchField>& calendarFields(bool keyed) {
    static const std::vector<SearchField> common = {
        {Field::PlannerDate, kCalendar + QT_TRANSLATE_NOOP("search::SearchFields", "Date")},
        {Field::Time, kCalendar + QT_TRANSLATE_NOOP("search::SearchFields", "Time")},
        {Field::Event, kCalendar + QT_TRANSLATE_NOOP("search::SearchFields", "Event")},
        {Field::Location, kCalendar + QT_TRANSLATE_NOOP("search::SearchFields", "Location")},
        {Field::WithWho, kCalendar + QT_TRANSLATE_NOOP("search::SearchFields", "With Who")},
    };
    // Ends with With Who, custom field, notes; the keyed list below ends with With Who, notes,
    // custom field. They are separate vectors, so addresses of fields may be compared only within
    // one of them.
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
        {Field::JournalDate, kJournal + QT_TRANSLATE_NOOP("search::SearchFields", "Date")},
        {Field::JournalCustom, kJournal},
        {Field::Entry, kJournal + QT_TRANSLATE_NOOP("search::SearchFields", "Entry")},
    };
    return fields;
}

const std::vector<SearchField>& fieldsOf(store::Table table, bool keyed) {
    // Static because a reference to it is returned; a table with no searchable fields gets this
    // empty list.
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

// The two longer phone starts are tried before kPhone, which is a prefix of both. "Phone/Address
// Book - Home Info, City" thus splits into the home start and "City"; with kPhone first, the rest
// would be "Home Info, City", a text not marked for translation.
QString shownLocation(const SearchField& field) {
    // The location is the module's part and the field's part; each is translated on its own.
    for (const QString& start : {kPhoneHome, kPhoneBusiness, kPhone, kCalendar, kJournal})
        if (field.location.startsWith(start)) {
            const QString rest = field.location.mid(start.size());
            QString shown = QCoreApplication::translate("search::SearchFields", start.toUtf8().constData());
            // Nothing is left after the start for a custom field, so the start alone is returned,
            // ready for a caption to follow.
            if (!rest.isEmpty())
                shown += QCoreApplication::translate("search::SearchFields", rest.toUtf8().constData());
            return shown;
        }
    // A location with none of the known starts is shown as stored, untranslated.
    return field.location;
}

} // namespace search
