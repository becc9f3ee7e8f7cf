/*
 * Turns CSV rows into organizer records and records back into CSV. moduleOfCsvHeader picks the
 * module whose column names fit the header best; CsvRecords then settles once, through columnOf,
 * what each column does, and add() fills a Draft from each row by those roles. Values that depend
 * on other columns (date parts, numbered groups, a whole name, an end time) wait until the plain
 * columns are placed, since a field mostly stays with the first text to reach it and later ones go
 * to the notes. take() hands over the finished records and reports unknown columns that held text.
 */
#include "formats/CsvModules.h"

#include "formats/CustomFields.h"
#include "formats/DateText.h"
#include "formats/PhoneSlots.h"
#include "formats/Text.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

namespace formats {
namespace {

// What a column does with its text.
enum class Role {
    // Matches nothing the module knows: the text is not kept, and take() reports the column's name
    // if a row had text in it.
    Unknown,
    Field,       // into a field (a second column for a filled line field goes to the notes)
    AppendField, // added to a field after ", "
    Phone,       // a phone number without a field of its own: home, then business
    Common,      // a common property: into the custom field made for it, else the notes
    NotesLine,   // a line "label: text" of the notes
    WholeName,   // the whole name, used when no name part is given
    EndTime,     // the end of an appointment, after its time
    EndDate,     // the day an appointment ends, noted when it is not its day
    AllDay,      // "True" for an appointment of the whole day
    Grouped,     // part of a numbered group of columns ("Phone 1 - Label", "Phone 1 - Value")
    DatePart,    // the year, month or day of a birthday or anniversary, in a column of its own
};

// Which part of a date a DatePart column holds.
enum class DatePart { Year, Month, Day };

// The short makers below and the synonym tables fill this by position, so the order of the members
// matters to all of them; a new member fits in at the end without touching them.
struct Column {
    Role role = Role::Unknown;
    store::Field field = store::Field::FName;       // Field, AppendField
    CommonProperty property = CommonProperty::None; // Common
    Place place = Place::Person;                    // Common, Phone, NotesLine
    std::string label;                              // NotesLine, and Common in the calendar and diary
    DatePart part = DatePart::Day;                  // DatePart, with field the date it is part of
};

// columnOf compares a key as it stands with matchKey of the header, so a key has to be spelled in
// the form matchKey gives, such as "birthyear" for the header "Birth Year".
struct Synonym {
    std::vector<const char*> keys;
    Column column;
};

Column field(store::Field name) {
    return {Role::Field, name};
}
Column append(store::Field name) {
    return {Role::AppendField, name};
}
// The label stays empty here: the address book places such a value through placeCommonValue, while
// the calendar and diary tables write their columns out in full with the label placeModuleCommon
// needs.
Column common(CommonProperty property, Place place = Place::Person) {
    return {Role::Common, {}, property, place};
}
Column notesLine(const char* label, Place place = Place::Person) {
    return {Role::NotesLine, {}, CommonProperty::None, place, label};
}
Column datePart(store::Field date, DatePart part) {
    return {Role::DatePart, date, CommonProperty::None, Place::Person, {}, part};
}

// Built at the first call and shared after that. Keys in one entry share a target: "email1" and
// "email2" both name the Email property, "homestreet2" and "homestreet3" both add to the home
// address. "birthday" is listed as a whole date; the CsvRecords constructor makes it a day column
// when the header also has the birth year or month.
const std::vector<Synonym>& phoneSynonyms() {
    using C = CommonProperty;
    static const std::vector<Synonym> synonyms = {
        {{"firstname", "givenname", "first", "forename"}, field(Field::FName)},
        {{"middlename", "additionalname", "middle", "middlenames", "additionalnames"}, field(Field::MName)},
        {{"lastname", "familyname", "surname", "last"}, field(Field::LName)},
        {{"birthday", "birthdate", "dateofbirth", "bday", "dob"}, field(Field::BDay)},
        {{"anniversary", "weddinganniversary"}, field(Field::Ann)},
        {{"birthyear"}, datePart(Field::BDay, DatePart::Year)},
        {{"birthmonth"}, datePart(Field::BDay, DatePart::Month)},
        {{"anniversaryyear"}, datePart(Field::Ann, DatePart::Year)},
        {{"anniversarymonth"}, datePart(Field::Ann, DatePart::Month)},
        {{"anniversaryday"}, datePart(Field::Ann, DatePart::Day)},
        {{"homeareacode"}, field(Field::HAreacode)},
        {{"businessareacode", "workareacode"}, field(Field::BAreacode)},
        {{"homephone", "phonehome", "homephonenumber", "privatephone", "hometelephone"},
         field(Field::HPhone)},
        {{"businessphone", "workphone", "officephone", "businessphonenumber", "workphonenumber"},
         field(Field::BPhone)},
        {{"phone", "telephone", "phonenumber", "primaryphone", "mainphone"}, {Role::Phone}},
        {{"homephone2", "otherphone", "carphone", "homephone3"}, notesLine("Other phone", Place::Home)},
        {{"businessphone2", "companymainphone", "assistantsphone", "businessphone3"},
         notesLine("Other business phone", Place::Work)},
        {{"homeaddress", "homestreet", "homestreetaddress", "homeaddressstreet", "homeaddress1",
          "homeaddressline1"},
         field(Field::HAddress)},
        {{"homeaddress2", "homestreet2", "homestreet3", "homeaddressline2"}, append(Field::HAddress)},
        {{"homecity", "homelocality", "homeaddresscity", "homecityname"}, field(Field::HCity)},
        {{"homestate", "homeregion", "homeprovince", "homestateprovince", "homeaddressstate"},
         field(Field::HState)},
        {{"homezip", "homezipcode", "homepostalcode", "homepostcode", "homeaddresszip",
          "homeaddresspostalcode"},
         field(Field::HZIP)},
        {{"homecountry", "homecountryregion", "homeaddresscountry"}, notesLine("Home Country", Place::Home)},
        {{"businessaddress", "businessstreet", "businessstreetaddress", "workaddress", "workstreet",
          "businessaddress1", "workaddress1", "businessaddressline1"},
         field(Field::BAddress)},
        {{"businessaddress2", "businessstreet2", "businessstreet3", "workaddress2", "workstreet2"},
         append(Field::BAddress)},
        {{"businesscity", "workcity", "businessaddresscity"}, field(Field::BCity)},
        {{"businessstate", "workstate", "businessregion", "businessprovince", "businessstateprovince"},
         field(Field::BState)},
        {{"businesszip", "businesszipcode", "businesspostalcode", "businesspostcode", "workzip",
          "workzipcode", "workpostalcode"},
         field(Field::BZIP)},
        {{"businesscountry", "businesscountryregion", "workcountry"},
         notesLine("Business Country", Place::Work)},
        {{"notes", "note", "comments", "comment", "homenotes"}, field(Field::HNotes)},
        {{"businessnotes", "worknotes"}, field(Field::BNotes)},
        {{"email", "emailaddress", "primaryemail", "email1", "email1address", "emailaddress1", "mail",
          "email2address", "email2", "secondaryemail", "email3address", "email3", "otheremail"},
         common(C::Email)},
        {{"homeemail", "personalemail", "privateemail"}, common(C::Email, Place::Home)},
        {{"businessemail", "workemail"}, common(C::Email, Place::Work)},
        {{"mobile", "mobilephone", "mobilenumber", "cellphone", "cell", "cellular", "mobilephonenumber"},
         common(C::Mobile)},
        {{"fax", "faxnumber", "otherfax"}, common(C::Fax)},
        {{"homefax"}, common(C::Fax, Place::Home)},
        {{"businessfax", "workfax"}, common(C::Fax, Place::Work)},
        {{"pager", "pagernumber"}, common(C::Pager)},
        {{"nickname"}, common(C::Nickname)},
        {{"webpage", "website", "webpage1", "webpage2", "homepage", "url"}, common(C::WebPage)},
        {{"personalwebpage", "homewebpage"}, common(C::WebPage, Place::Home)},
        {{"businesswebpage", "workwebpage"}, common(C::WebPage, Place::Work)},
        {{"company", "organization", "organisation", "organizationname", "employer"},
         common(C::Company, Place::Work)},
        {{"jobtitle", "organizationtitle", "position"}, common(C::JobTitle, Place::Work)},
        {{"department", "organizationdepartment"}, notesLine("Department", Place::Work)},
        {{"title", "nameprefix", "prefix"}, notesLine("Name prefix")},
        {{"suffix", "namesuffix"}, notesLine("Name suffix")},
        {{"displayname", "name", "fullname", "formattedname"}, {Role::WholeName}},
    };
    return synonyms;
}

// Some keys here also stand in the diary's table ("date", "notes") or mean something else in
// another: "title" is the event here, the heading of an entry in the diary and a name prefix in
// the address book. A column can therefore be read only once the module is chosen.
const std::vector<Synonym>& plannerSynonyms() {
    static const std::vector<Synonym> synonyms = {
        {{"date", "startdate", "day", "eventdate"}, field(Field::PlannerDate)},
        {{"time", "starttime", "start"}, field(Field::Time)},
        {{"endtime", "end"}, {Role::EndTime}},
        {{"enddate"}, {Role::EndDate}},
        {{"alldayevent", "allday"}, {Role::AllDay}},
        {{"event", "subject", "title", "summary", "what"}, field(Field::Event)},
        {{"location", "place", "where", "venue"}, field(Field::Location)},
        {{"withwho", "with", "who", "attendees", "requiredattendees", "participants", "companion", "guests"},
         field(Field::WithWho)},
        {{"optionalattendees"}, append(Field::WithWho)},
        {{"notes", "note", "description", "details", "comments"}, field(Field::PlannerNotes)},
        {{"categories", "category", "tags"},
         {Role::Common, {}, CommonProperty::Categories, Place::Person, "Categories"}},
    };
    return synonyms;
}

// Title and categories are common properties here, not fields: placeModuleCommon puts them into
// the custom field if its caption asks for them, else into the notes under the label given in the
// entry.
const std::vector<Synonym>& journalSynonyms() {
    static const std::vector<Synonym> synonyms = {
        {{"date", "day", "entrydate", "created", "datecreated"}, field(Field::JournalDate)},
        {{"entry", "text", "body", "content", "contents", "notes", "note", "journal", "diary", "description"},
         field(Field::Entry)},
        {{"title", "subject", "summary", "heading"},
         {Role::Common, {}, CommonProperty::Summary, Place::Person, "Title"}},
        {{"categories", "category", "tags", "tag"},
         {Role::Common, {}, CommonProperty::Categories, Place::Person, "Categories"}},
    };
    return synonyms;
}

// Any table other than the planner and the journal gets the address book's names.
const std::vector<Synonym>& synonymsOf(store::Table table) {
    switch (table) {
    case store::Table::Planner:
        return plannerSynonyms();
    case store::Table::Journal:
        return journalSynonyms();
    default:
        return phoneSynonyms();
    }
}

// Columns in numbered groups, as web address books export them: "Phone 1 - Label" and "Phone 1 - Value",
// "Address 2 - City", "Organization 1 - Title".
struct ColumnGroup {
    std::string kind;                         // email, phone, address, website, organization
    std::map<std::string, std::size_t> parts; // label, value, street, city, ... -> column
};

// The number stays in the first half of the result, so that the columns of one group share it:
// "Organisation 2 - Title" gives "organization 2" and "title", and "Phone 1 - Type" gives "phone
// 1" and "label". Any other header gives nullopt.
std::optional<std::pair<std::string, std::string>> groupedColumn(const std::string& header) {
    static const QRegularExpression grouped(
        QStringLiteral("^\\s*(e-?mail|phone|address|website|organi[sz]ation)\\s+(\\d+)\\s+-\\s+(.+?)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = grouped.match(QString::fromStdString(header));
    if (!match.hasMatch())
        return std::nullopt;
    std::string kind = matchKey(match.captured(1).toStdString());
    if (kind == "organisation")
        kind = "organization";
    std::string part = matchKey(match.captured(3).toStdString());
    if (part == "type")
        part = "label";
    return std::pair{kind + " " + match.captured(2).toStdString(), part};
}

// The map brings the columns of a group together wherever they stand in the header. It also puts
// the groups in the text order of their keys, "phone 1" before "phone 10" before "phone 2"; add()
// places them in that order, so it decides which value meets an empty field first.
std::vector<ColumnGroup> columnGroups(const std::vector<std::string>& header) {
    std::map<std::string, ColumnGroup> groups;
    for (std::size_t c = 0; c < header.size(); ++c)
        if (const auto grouped = groupedColumn(header[c])) {
            ColumnGroup& group = groups[grouped->first];
            // Cuts the number off again, since placeGroup chooses by the bare kind.
            group.kind = grouped->first.substr(0, grouped->first.find(' '));
            group.parts[grouped->second] = c;
        }
    std::vector<ColumnGroup> result;
    for (auto& [key, group] : groups)
        result.push_back(std::move(group));
    return result;
}

// Tries the module's own labels and names, then the synonyms, then, for the address book, the
// numbered groups. The first match wins, so a caption that equals a listed synonym takes the
// column for the user's field. A header with an empty key stays Unknown.
Column columnOf(store::Table table, const std::string& header, const Captions& captions) {
    const std::string key = matchKey(header);
    if (key.empty())
        return {};
    // The organizer's own labels and field names come first, the user's captions among them.
    for (const FieldInfo& candidate : moduleFields(table))
        if (key == matchKey(fieldLabel(candidate, captions)) || key == matchKey(candidate.name))
            return Column{Role::Field, candidate.field};
    for (const Synonym& synonym : synonymsOf(table))
        for (const char* listed : synonym.keys)
            if (key == listed)
                return synonym.column;
    // Only marks the column as known, so that it counts in moduleOfCsvHeader and is not reported
    // by take(); its text is placed through the groups of columnGroups.
    if (table == store::Table::Phone && groupedColumn(header))
        return {Role::Grouped};
    return {};
}

// Where a text without a field of its own goes in a module.
Field notesFieldOf(store::Table table, Place place) {
    // The place chooses among notes fields for people only; the other modules have one notes field
    // and ignore it.
    return table == store::Table::Phone ? notesOf(place) : store::notesField(table);
}

// One group's values in a row: the place and kind its label names, and its texts (" ::: " parts several).
void placeGroup(Draft& draft, const ColumnGroup& group, const CsvRow& row,
                const std::vector<PhoneSlot>& customFields, ImportContext& context) {
    // A part the header lacks reads as empty text. The stored index is a column of the header, so
    // the row has to be as wide as the header, as CsvReader::next leaves it.
    auto part = [&](const char* name) {
        const auto found = group.parts.find(name);
        return found == group.parts.end() ? std::string() : trim(unixLineBreaks(row.fields[found->second]));
    };
    std::string label = lowerAscii(part("label"));
    if (label.rfind("* ", 0) == 0)
        label.erase(0, 2);
    // Work is looked for first, so a label naming both work and home counts as work. A label with
    // neither word, or no label, leaves the place at Person.
    const Place place = label.find("work") != std::string::npos || label.find("business") != std::string::npos
                            ? Place::Work
                        : label.find("home") != std::string::npos ? Place::Home
                                                                  : Place::Person;
    std::vector<std::string> values;
    const std::string value = part("value");
    // The separator is 5 characters long. "555-1 ::: 555-2" has 15: the first cut is at 5, the
    // next search starts at 10, finds no separator and takes the end, and start becomes 20, past
    // the size, which ends the loop. An empty value passes through once and adds nothing.
    for (std::size_t start = 0; start <= value.size();) {
        std::size_t split = value.find(" ::: ", start);
        if (split == std::string::npos)
            split = value.size();
        if (const std::string one = trim(value.substr(start, split - start)); !one.empty())
            values.push_back(one);
        start = split + 5;
    }
    if (group.kind == "email") {
        for (const std::string& one : values)
            placeCommonValue(draft, customFields, CommonProperty::Email, place, one, context);
    } else if (group.kind == "website") {
        for (const std::string& one : values)
            placeCommonValue(draft, customFields, CommonProperty::WebPage, place, one, context);
    } else if (group.kind == "phone") {
        // Kind and place come from the same label, so "Work Fax" is a fax at Work. A label with
        // none of these words leaves an ordinary number, which goes to placePhoneNumber instead of
        // a common property.
        const CommonProperty kind =
            label.find("mobile") != std::string::npos || label.find("cell") != std::string::npos
                ? CommonProperty::Mobile
            : label.find("fax") != std::string::npos   ? CommonProperty::Fax
            : label.find("pager") != std::string::npos ? CommonProperty::Pager
                                                       : CommonProperty::None;
        for (const std::string& one : values)
            if (kind == CommonProperty::None)
                placePhoneNumber(draft, place, {}, one, context);
            else
                placeCommonValue(draft, customFields, kind, place, one, context);
    } else if (group.kind == "address") {
        // PO box, extended address and street share the one street text: "PO Box 7" and "1 Main
        // St" become "PO Box 7, 1 Main St".
        std::string street;
        for (const char* name : {"pobox", "extendedaddress", "street"})
            if (const std::string text = part(name); !text.empty())
                street += (street.empty() ? "" : ", ") + text;
        AddressParts address{street, part("city"), part("region"), part("postalcode"), part("country")};
        // A country alone does not hold the formatted text back. part() has already turned the
        // line breaks into "\n", so that is the one character to replace.
        if (isBlank(street) && isBlank(address.city) && isBlank(address.state) && isBlank(address.zip)) {
            // Only the address as one text: its lines on one line.
            std::string formatted = part("formatted");
            std::string line;
            for (char c : formatted)
                line += c == '\n' ? std::string(", ") : std::string(1, c);
            address.street = line;
        }
        placeAddress(draft, place, address, context);
    } else if (group.kind == "organization") {
        // The label's place is not asked here: company, job title and department belong to Work.
        placeCommonValue(draft, customFields, CommonProperty::Company, Place::Work, part("name"), context);
        placeCommonValue(draft, customFields, CommonProperty::JobTitle, Place::Work, part("title"), context);
        context.keepInNotes(draft, Field::BNotes, "Department", part("department"));
    }
}

// Any other word, "false" and "0" among them, counts as no.
bool isTrue(std::string_view text) {
    const std::string value = lowerAscii(trim(text));
    return value == "true" || value == "yes" || value == "1" || value == "x" || value == "on";
}

// Names the row in the ItemRef that add() passes to finishDraft, so it needs the draft already
// filled. An appointment without an event goes by its date.
std::string rowTitle(store::Table table, const Draft& draft) {
    switch (table) {
    case store::Table::Phone:
        return personTitle(draft[Field::FName], draft[Field::MName], draft[Field::LName]);
    case store::Table::Planner:
        return !isBlank(draft[Field::Event]) ? draft[Field::Event] : draft[Field::PlannerDate];
    default:
        return draft[Field::JournalDate];
    }
}

// Puts a common property of the calendar or the diary into the custom field its caption names, else the
// notes.
void placeModuleCommon(Draft& draft, const Column& column, const std::string& text, ImportContext& context) {
    // Relies on the module's custom field having a caption, whose value is the index into the
    // captions.
    const FieldInfo& custom = store::fieldInfo(store::customField(draft.table()));
    const std::string caption = context.captions()[static_cast<int>(*custom.caption)];
    // Both conditions count: the caption has to stand for this very property, and the field has to
    // be free still. A second column of the same property in a row therefore goes on to the notes.
    if (commonPropertyOfCaption(draft.table(), caption) == column.property && draft[custom.field].empty()) {
        draft[custom.field] = text;
        return;
    }
    context.keepInNotes(draft, custom.notes, column.label, text);
}

// Some address books write "0/0/00" for a date they do not have.
bool isNoDate(const std::string& text) {
    // Nothing but zeros and separators makes a missing date: "0/0/00" and "00.00.0000" do,
    // "10/0/00" does not because of its 1. Empty text is not taken for one.
    const std::string value = trim(text);
    return !value.empty() && value.find_first_not_of("0/.-") == std::string::npos;
}

// The parts of a date read from a row, each with the column it came from.
struct DateParts {
    std::map<DatePart, std::pair<std::string, std::string>> texts; // part -> (text, header)

    void add(DatePart part, std::string text, const std::string& header) {
        texts[part] = {std::move(text), header};
    }
    // 0 stands for no usable number: the part is missing, holds something other than digits
    // ("March") or has more than four of them. The limit of four also keeps stoi in the range of
    // int and the text in placeDateParts within its buffer.
    int number(DatePart part) const {
        const auto found = texts.find(part);
        if (found == texts.end() || found->second.first.empty() ||
            found->second.first.find_first_not_of("0123456789") != std::string::npos ||
            found->second.first.size() > 4)
            return 0;
        return std::stoi(found->second.first);
    }
};

// One date from its parts when they make a day (the year may be missing); otherwise each part is kept in
// the notes as it was.
void placeDateParts(Draft& draft, Field field, const DateParts& parts, ImportContext& context) {
    const int year = parts.number(DatePart::Year);
    // Tells a missing year from one that cannot be read. Without a year, month 3 and day 7 give
    // "--0307". A year such as "unknown" also has the number 0, but yearGiven then keeps the date
    // from being written as if no year had been there, and all the parts go to the notes.
    const bool yearGiven = parts.texts.count(DatePart::Year) && !parts.texts.at(DatePart::Year).first.empty();
    // Room for the longest case: three numbers of up to four digits, two dashes and the closing
    // null make 15.
    char iso[16];
    if (year > 0)
        std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", year, parts.number(DatePart::Month),
                      parts.number(DatePart::Day));
    else
        std::snprintf(iso, sizeof iso, "--%02d%02d", parts.number(DatePart::Month),
                      parts.number(DatePart::Day));
    const auto day = (yearGiven && year == 0) ? std::nullopt : readIsoDate(iso);
    // A date that a whole-date column has already set stays, and the parts are noted beside it.
    if (day && draft[field].empty()) {
        draft[field] = writeDate(*day);
        return;
    }
    // Each part is kept under the name of its own column, in the order year, month, day, which the
    // map takes from the enum.
    for (const auto& [part, text] : parts.texts)
        context.keepInNotes(draft, store::fieldInfo(field).notes, text.second, text.first);
}

// The first column with text takes the field. A later one is added on a new line if the field is
// itself a notes field, else kept in the notes under its header: with "Last Name" and "Surname"
// both filled, the second is noted as "Surname".
void placeField(Draft& draft, Field field, const std::string& header, const std::string& text,
                ImportContext& context) {
    const FieldInfo& target = store::fieldInfo(field);
    // Dropped before it can take the field, so a real date in a later column still finds it empty.
    if ((field == Field::BDay || field == Field::Ann) && isNoDate(text))
        return;
    std::string& current = draft[field];
    if (current.empty())
        current = text;
    else if (target.isNotes())
        current += "\n" + text;
    else
        context.keepInNotes(draft, target.notes, header, text);
}

} // namespace

// Each record has to hold one text per module field, in the order of moduleFields, because the
// header and the notes check go by that index. The header is written with the labels columnOf
// tries first, which lets an import under the same captions find the fields again.
std::string moduleRecordsToCsv(store::Table table, const std::vector<std::vector<std::string>>& records,
                               const Captions& captions) {
    const auto fields = moduleFields(table);
    std::vector<std::string> header;
    for (const FieldInfo& field : fields)
        header.push_back(fieldLabel(field, captions));
    std::string text = csvRecord(header);
    for (const auto& record : records) {
        // A copy, since a notes field that holds just one blank is written as an empty one.
        std::vector<std::string> row = record;
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i].isNotes() && row[i] == " ")
                row[i].clear();
        text += csvRecord(row);
    }
    return text;
}

// Counts the columns each module knows and keeps the two best counts with their tables. Counts of
// 2, 3 and 3 leave best at 3 and runnerUp at 3: the last does not beat the best but passes the
// runner-up's 2, and so the tie is seen.
CsvModuleChoice moduleOfCsvHeader(const std::vector<std::string>& header, const Captions& captions) {
    int best = 0;
    int runnerUp = 0;
    store::Table chosen = store::Table::Phone;
    store::Table other = store::Table::Phone;
    for (store::Table table : store::kModuleTables) {
        int known = 0;
        for (const std::string& name : header)
            if (columnOf(table, name, captions).role != Role::Unknown)
                ++known;
        // The old best moves down to runner-up before it is overwritten; otherwise a close second
        // that came earlier would be lost and a tie could go unnoticed.
        if (known > best) {
            runnerUp = best;
            other = chosen;
            best = known;
            chosen = table;
        } else if (known > runnerUp) {
            runnerUp = known;
            other = table;
        }
    }
    // Has to come before the tie check, where 0 against 0 would pass for two modules that fit
    // alike.
    if (best == 0) {
        std::string names;
        for (std::size_t i = 0; i < header.size() && i < 4; ++i)
            names += (i ? ", " : "") + quotedPiece(header[i]);
        return {chosen,
                QCoreApplication::translate(
                    "formats::Csv", "it is not a vCard, iCalendar or CSV file of organizer entries: its "
                                    "first line names no column the organizer knows (%1)")
                    .arg(QString::fromStdString(names + (header.size() > 4 ? ", ..." : "")))
                    .toStdString()};
    }
    // A header of "Date", "Title" and "Notes" ends here, because the planner and the journal both
    // know all three.
    if (best == runnerUp)
        return {chosen, QCoreApplication::translate(
                            "formats::Csv", "its columns fit the %1 and the %2 alike; name them as the "
                                            "organizer's own export does")
                            .arg(QString::fromStdString(moduleTitle(chosen)),
                                 QString::fromStdString(moduleTitle(other)))
                            .toStdString()};
    return {chosen, {}};
}

// What the header settles for all rows. columns and unknownWithText run parallel to header_, so
// one index serves them and a row's fields; groups stays empty outside the address book.
struct CsvRecords::Columns {
    std::vector<Column> columns;
    std::vector<ColumnGroup> groups;
    std::vector<PhoneSlot> customFields;
    std::vector<bool> unknownWithText;
};

CsvRecords::CsvRecords(store::Table table, std::vector<std::string> header, ImportContext& context)
    : table_(table), header_(std::move(header)), context_(context), columns_(std::make_unique<Columns>()) {
    std::vector<Column>& columns = columns_->columns;
    // Goes over header_ because the parameter has been moved from by now.
    for (const std::string& name : header_)
        columns.push_back(columnOf(table, name, context.captions()));
    // Where a date comes in parts ("Birth Year", "Birth Month", "Birth Day"), its day column is a part too.
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (columns[c].role == Role::Field && matchKey(header_[c]) == "birthday" &&
            std::any_of(columns.begin(), columns.end(), [](const Column& other) {
                // Only a column with the key "birthday" becomes the day. One named "Date of Birth"
                // is still read as a whole date, even beside "Birth Year".
                return other.role == Role::DatePart && other.field == Field::BDay;
            }))
            columns[c] = datePart(Field::BDay, DatePart::Day);
    columns_->unknownWithText.assign(columns.size(), false);
    columns_->customFields = phoneSlots(context.captions());
    if (table == store::Table::Phone)
        columns_->groups = columnGroups(header_);
}

// Defined here, where Columns is a complete type, because destroying the unique_ptr that owns it
// needs its definition.
CsvRecords::~CsvRecords() = default;

// Needs a row as wide as the header, since fields are read by column index. Plain columns are
// placed in header order; what depends on other columns is gathered in locals and settled after
// the loop.
void CsvRecords::add(const CsvRow& row) {
    if (context_.stopAsked())
        return;
    const store::Table table = table_;
    ImportContext& context = context_;
    // Counted before a row can be skipped, so the number stays the row's place among those handed
    // in.
    const int number = ++rows_;
    const std::vector<Column>& columns = columns_->columns;
    const std::vector<PhoneSlot>& customFields = columns_->customFields;
    Draft draft(table);
    std::map<Field, DateParts> dateParts;
    std::string wholeName;
    std::string endTime;
    std::string endDate;
    bool allDay = false;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const std::string text = unixLineBreaks(row.fields[c]);
        // A blank field counts as absent: it takes no field, and it does not get an unknown column
        // reported.
        if (isBlank(text))
            continue;
        const Column& column = columns[c];
        const std::string& header = header_[c];
        switch (column.role) {
        case Role::Unknown:
            columns_->unknownWithText[c] = true;
            break;
        case Role::Field:
            placeField(draft, column.field, header, text, context);
            break;
        case Role::AppendField:
            draft.append(column.field, ", ", text);
            break;
        case Role::Phone:
            // Home counts as free only without an area code as well, so a general number is not
            // joined to an area code from another column. Columns further right are not known yet:
            // with "Phone" before "Home Phone", the first takes HPhone and the second is noted.
            if (draft[Field::HAreacode].empty() && draft[Field::HPhone].empty())
                draft[Field::HPhone] = text;
            else if (draft[Field::BAreacode].empty() && draft[Field::BPhone].empty())
                draft[Field::BPhone] = text;
            else
                context.keepInNotes(draft, Field::HNotes, header, text);
            break;
        case Role::Common:
            // People can have several custom fields to choose from, the other modules have the one
            // that placeModuleCommon looks at.
            if (table == store::Table::Phone)
                placeCommonValue(draft, customFields, column.property, column.place, text, context);
            else
                placeModuleCommon(draft, column, text, context);
            break;
        case Role::NotesLine:
            context.keepInNotes(draft, notesFieldOf(table, column.place), column.label, text);
            break;
        case Role::WholeName:
            // Kept aside because the columns of the name's parts may still follow.
            wholeName = trim(text);
            break;
        case Role::EndTime:
            // Waits for the same reason: the start time may stand in a later column.
            endTime = trim(text);
            break;
        case Role::EndDate:
            endDate = trim(text);
            break;
        case Role::AllDay:
            allDay = isTrue(text);
            break;
        case Role::Grouped:
            break; // below, group by group
        case Role::DatePart:
            dateParts[column.field].add(column.part, trim(text), header);
            break;
        }
    }
    // Placed after the loop, so the parts may stand in any order and a whole date gets the field
    // first.
    for (const auto& [date, parts] : dateParts)
        placeDateParts(draft, date, parts, context);
    // Groups follow the plain columns, which therefore have the first claim on the fields both
    // could fill.
    for (const ColumnGroup& group : columns_->groups)
        placeGroup(draft, group, row, customFields, context);
    if (table == store::Table::Phone && !wholeName.empty() && draft[Field::FName].empty() &&
        draft[Field::MName].empty() && draft[Field::LName].empty()) {
        // Cut at the last blank: "Mary Jane Doe" gives the first name "Mary Jane" and the last
        // name "Doe", a single word just a first name. The whole name was trimmed before, so the
        // cut cannot leave an empty last name.
        const auto blank = wholeName.rfind(' ');
        draft[Field::FName] = blank == std::string::npos ? wholeName : trim(wholeName.substr(0, blank));
        if (blank != std::string::npos)
            draft[Field::LName] = trim(wholeName.substr(blank + 1));
    }
    if (table == store::Table::Planner) {
        // "9:00" with an end of "10:00" becomes "9:00 - 10:00"; an end equal to the start adds
        // nothing.
        if (!endTime.empty() && !draft[Field::Time].empty() && trim(draft[Field::Time]) != endTime)
            draft[Field::Time] = trim(draft[Field::Time]) + " - " + endTime;
        // A time that is given outranks the all-day mark.
        if (allDay && draft[Field::Time].empty())
            draft[Field::Time] = std::string(kAllDay);
        // Compared as text, so an end date noted in the same writing as the start leaves no note,
        // while another writing of that day does.
        if (!endDate.empty() && endDate != trim(draft[Field::PlannerDate]))
            context.keepInNotes(draft, Field::PlannerNotes, "Ends", endDate);
    }
    const ItemRef item{table, number, row.line, rowTitle(table, draft)};
    // Checked last, when each column and group has had its chance to give the draft text. A
    // skipped row leaves no record but has used up its number.
    if (!draft.hasText()) {
        context.skip("row", "it holds no text");
        return;
    }
    records_.push_back(finishDraft(draft, item, context));
}

store::RecordTexts CsvRecords::take() {
    // Reported in header order, each column once, however many rows had text in it.
    std::vector<bool>& unknownWithText = columns_->unknownWithText;
    for (std::size_t c = 0; c < unknownWithText.size(); ++c)
        if (unknownWithText[c])
            context_.summary().unknownColumns.push_back(
                header_[c].empty()
                    ? QCoreApplication::translate("formats::Csv", "(a column without a name)").toStdString()

                    : header_[c]);
    // Cleared so that a later take() names only columns that held text after this one.
    unknownWithText.assign(unknownWithText.size(), false);
    return std::move(records_);
}

// Sends a table already in memory through the same steps as rows read one by one; its rows have to
// be as wide as its header. A stop ends the loop, and the records made up to then are returned.
store::RecordTexts moduleRecordsFromCsv(store::Table table, const CsvTable& csv, ImportContext& context) {
    CsvRecords records(table, csv.header, context);
    for (std::size_t r = 0; r < csv.rows.size() && !context.stopAsked(); ++r)
        records.add(csv.rows[r]);
    return records.take();
}

} // namespace formats
