/*
 * Converts Phone/Address Book records to vCards and back. Export runs each record through
 * writeCard, which adds private parameters for what the standard properties cannot hold, such as
 * the area code and a date as typed. Import runs each card through PhoneCardMapping::record and
 * readCard, which fills a draft property by property and lets finishDraft make the record. Both
 * directions share the custom field list from phoneSlots, so a caption decides which property a
 * custom field is written as and which values it takes. Reader and writer must change together, or
 * a card no longer reads back as the record it came from.
 */
#include "formats/PhoneVCard.h"

#include "formats/DateText.h"
#include "formats/PhoneSlots.h"
#include "formats/Text.h"
#include "store/Schema.h"

#include <algorithm>

namespace formats {
namespace {

// writePhone and writeDay write these two parameters, and readPhoneNumber and readDay look for
// them. With another name, cards exported earlier would lose the split of the number and the typed
// form of the date.
constexpr std::string_view kAreaCodeParameter = "X-KESTROVA-AREACODE";
constexpr std::string_view kTextParameter = "X-KESTROVA-TEXT";
// 1604 is a leap year, so 29 February is still a real day in it.
constexpr int kNoYearPlaceholder = 1604;

// A record's texts by field.
class PhoneTexts {
public:
    explicit PhoneTexts(const std::vector<std::string>& texts) : texts_(texts) {}
    const std::string& operator[](Field field) const { return texts_[store::fieldIndex(field)]; }

private:
    // A reference, not a copy: the record must outlive this object, and its texts must be in the
    // table's field order.
    const std::vector<std::string>& texts_;
};

// Notes hold a lone blank when empty, as Save stores them.
bool notesHaveText(const std::string& notes) {
    return !notes.empty() && notes != " ";
}

// A text that is no date goes out with VALUE=text and is listed in the summary; readDay then keeps
// it as text without trying to parse it. An empty text writes nothing.
void writeDay(VCardWriter& card, std::string_view property, std::string_view label, const std::string& text,
              const ItemRef& item, ExportSummary& summary, CardVersion version) {
    if (text.empty())
        return;
    const auto day = readDate(text);
    if (!day) {
        card.property(property, {{"VALUE", "text"}}, escapeVCardText(text));
        summary.datesAsText.push_back({item, std::string(label), text});
        return;
    }
    VCardWriter::Parameters parameters;
    // The text as typed rides along, so reading the card back gives it again.
    if (writeDate(*day) != text)
        parameters.emplace_back(kTextParameter, vcardParameterValue(text));
    if (version == CardVersion::V3 && !day->hasYear()) {
        // vCard 3.0 has no day without a year: address books write the year 1604 and say it is none.
        parameters.emplace_back("X-APPLE-OMIT-YEAR", std::to_string(kNoYearPlaceholder));
        card.property(property, parameters, writeIsoDate({kNoYearPlaceholder, day->month, day->day}));
        return;
    }
    card.property(property, parameters, writeIsoDate(*day));
}

// The value shows the whole number for other programs, while the parameter tells readPhoneNumber
// where the area code ends. Area 555 and number 201-4471 are written as "(555) 201-4471" with the
// area code 555 beside it.
void writePhone(VCardWriter& card, std::string_view type, const std::string& area,
                const std::string& number) {
    if (area.empty() && number.empty())
        return;
    VCardWriter::Parameters parameters{{"TYPE", std::string(type)}};
    if (!area.empty())
        parameters.emplace_back(kAreaCodeParameter, vcardParameterValue(area));
    card.property("TEL", parameters, escapeVCardText(numberText(area, number)));
}

void writeAddress(VCardWriter& card, std::string_view type, const std::string& street,
                  const std::string& city, const std::string& state, const std::string& zip) {
    if (street.empty() && city.empty() && state.empty() && zip.empty())
        return;
    // An ADR value has seven parts: post office box, extended address, street, city, region,
    // postal code, country. The two leading semicolons leave the first two empty and the last one
    // leaves the country empty. The flag true is passed for values that the reader splits at
    // semicolons.
    card.property("ADR", {{"TYPE", std::string(type)}},
                  ";;" + escapeVCardText(street, true) + ";" + escapeVCardText(city, true) + ";" +
                      escapeVCardText(state, true) + ";" + escapeVCardText(zip, true) + ";");
}

std::string placeType(Place place) {
    switch (place) {
    case Place::Home:
        return "home";
    case Place::Work:
        return "work";
    case Place::Person:
        break;
    }
    return {};
}

void writeCustom(VCardWriter& card, const PhoneSlot& slot, const std::string& text) {
    if (text.empty())
        return;
    VCardWriter::Parameters typed;
    const std::string type = placeType(slot.place);
    // Joins the kind of number and the place into one TYPE: "cell" at work gives "cell,work", an
    // empty kind at work gives "work", and an empty kind for a person gives no parameter at all.
    auto withType = [&](std::string first) {
        VCardWriter::Parameters parameters;
        if (!first.empty() && !type.empty())
            first += "," + type;
        else if (first.empty())
            first = type;
        if (!first.empty())
            parameters.emplace_back("TYPE", first);
        return parameters;
    };
    switch (slot.property) {
    case CommonProperty::Email:
        card.property("EMAIL", withType({}), escapeVCardText(text));
        return;
    case CommonProperty::Mobile:
        card.property("TEL", withType("cell"), escapeVCardText(text));
        return;
    case CommonProperty::Fax:
        card.property("TEL", withType("fax"), escapeVCardText(text));
        return;
    case CommonProperty::Pager:
        card.property("TEL", withType("pager"), escapeVCardText(text));
        return;
    case CommonProperty::Nickname:
        card.property("NICKNAME", withType({}), escapeVCardText(text));
        return;
    case CommonProperty::WebPage:
        card.property("URL", withType({}), escapeVCardText(text));
        return;
    case CommonProperty::Company:
        card.property("ORG", withType({}), escapeVCardText(text, true));
        return;
    case CommonProperty::JobTitle:
        card.property("TITLE", withType({}), escapeVCardText(text));
        return;
    case CommonProperty::Categories:
    case CommonProperty::Summary:
    case CommonProperty::None:
        break;
    }
    // A caption that names no property written above uses the organizer's own property. The
    // caption travels along because readCard puts the value back only into a field whose caption
    // still matches.
    card.property(slot.extension, {{std::string(kCaptionParameter), vcardParameterValue(slot.caption)}},
                  escapeVCardText(text));
}

// --- reading ---

std::string textOf(const VCardProperty& property) {
    return unescapeVCardText(property.value);
}

// Work is tested first, so a property marked both work and home counts as work.
Place placeOf(const VCardProperty& property) {
    if (property.hasType("work"))
        return Place::Work;
    if (property.hasType("home"))
        return Place::Home;
    return Place::Person;
}

// A date of the card for a field: the text the organizer wrote beside it when it still names the same
// day, else the day in the readable form; a date the card gives as text stays that text.
void readDay(Draft& draft, Field field, std::string_view label, const VCardProperty& property,
             const ItemRef& item, ImportContext& context) {
    // The first date placed in a field stays; a later property for the same field does not replace
    // it.
    if (!draft[field].empty())
        return;
    const std::string text = textOf(property);
    if (isBlank(text))
        return;
    const auto valueType = property.parameter("VALUE");
    std::optional<DayOfYear> day;
    if (!valueType || !store::equalsIgnoringCase(*valueType, "text"))
        day = readIsoDate(text);
    if (!day) {
        // Some writers put the date as people type it; it is kept as the card has it.
        draft[field] = text;
        // Reported only when the organizer cannot read the text as a date either; a date merely
        // typed in another form passes without a notice.
        if (!readDate(text))
            context.dateKeptAsText(item, label, text);
        return;
    }
    // Apple writes a day without a year in the year it names in X-APPLE-OMIT-YEAR; phones that cannot
    // leave the year out write 1604, a year no living person or wedding has.
    if (const auto omitted = property.parameter("X-APPLE-OMIT-YEAR");
        (omitted && std::to_string(day->year) == trim(*omitted)) || day->year == kNoYearPlaceholder)
        day->year = 0;
    // The comparison must follow the removal of the placeholder year, or a typed text without a
    // year would never equal the day. When another program has changed the date, the two differ
    // and the typed text is dropped in favour of the card's date.
    if (const auto typed = property.parameter(kTextParameter); typed && readDate(*typed) == day) {
        draft[field] = *typed;
        return;
    }
    draft[field] = writeDate(*day);
}

void readPhoneNumber(Draft& draft, const VCardProperty& property, const std::vector<PhoneSlot>& customFields,
                     ImportContext& context) {
    std::string number = textOf(property);
    // vCard 4.0 allows a number as a URI; the four characters of its "tel:" scheme are not part of
    // the number.
    if (number.rfind("tel:", 0) == 0)
        number = number.substr(4);
    if (isBlank(number))
        return;
    // These kinds have no phone field of their own, so they go to a custom field or the notes.
    // They are checked before the ordinary phone: a number typed "home,fax" is a fax with the
    // place Home, not the home phone.
    for (const auto& [type, common] : {std::pair{"cell", CommonProperty::Mobile},
                                       {"iphone", CommonProperty::Mobile},
                                       {"fax", CommonProperty::Fax},
                                       {"pager", CommonProperty::Pager}})
        if (property.hasType(type)) {
            placeCommonValue(draft, customFields, common, placeOf(property), number, context);
            return;
        }
    std::string area;
    // With the area code 555 the prefix is "(555)", five characters long; from "(555) 201-4471"
    // the first six are cut and "201-4471" is left. A value that is only the prefix leaves an
    // empty number. Without the parameter no split is guessed, and the whole text becomes the
    // number.
    if (const auto given = property.parameter(kAreaCodeParameter)) {
        area = *given;
        const std::string prefix = areaCodeInParentheses(area);
        if (number == prefix)
            number.clear();
        else if (number.rfind(prefix + " ", 0) == 0)
            number = number.substr(prefix.size() + 1);
    }
    placePhoneNumber(draft, placeOf(property), area, number, context);
}

void readAddress(Draft& draft, const VCardProperty& property, ImportContext& context) {
    placeAddress(draft, placeOf(property), addressOfValue(property.value), context);
}

// X-ADDRESSBOOKSERVER-KIND is Apple's way to mark a group in vCard 3.0, which has no KIND.
bool isGroupCard(const VCard& card) {
    for (const VCardProperty& property : card.properties)
        if ((property.name == "KIND" || property.name == "X-ADDRESSBOOKSERVER-KIND") &&
            store::equalsIgnoringCase(trim(property.value), "group"))
            return true;
    return false;
}

// Apple writes an anniversary as a date with a label in the same group.
bool isLabelledAnniversary(const VCard& card, const VCardProperty& property) {
    if (property.group.empty())
        return false;
    // The first label of the group decides. The word is searched for inside the label because
    // Apple wraps its built-in labels in marker characters. A date with another label is not an
    // anniversary, and readCard reports it as ignored.
    for (const VCardProperty& other : card.properties)
        if (other.name == "X-ABLABEL" && store::equalsIgnoringCase(other.group, property.group))
            return lowerAscii(other.value).find("anniversary") != std::string::npos;
    return false;
}

// Returns an empty vector when the card holds nothing to keep; callers take that as "no record".
// The uid is set whenever the card has one, even then. If asked for, sources gets for each field
// the indexes of the properties that its text came from.
std::vector<std::string> readCard(const VCard& card, int number, const std::vector<PhoneSlot>& customFields,
                                  ImportContext& context, std::string& uid, FieldSources* sources) {
    Draft draft(store::Table::Phone);
    if (sources)
        sources->assign(draft.texts().size(), {});
    ItemRef item{store::Table::Phone, number, card.line, {}};
    std::string formattedName;
    std::string organization; // the card's first ORG
    bool named = false;
    bool company = false; // the card is of a company, not a person
    // Preferred values (TYPE=pref, PREF=1) are placed first.
    std::vector<const VCardProperty*> properties;
    for (const VCardProperty& property : card.properties)
        properties.push_back(&property);
    // The sort must be stable: values of equal rank keep the card's order, and the first one gets
    // the field. Any PREF parameter counts as preferred, whatever its number. Only pointers are
    // moved, so a property's index in the card can still be worked out from its address.
    std::stable_sort(properties.begin(), properties.end(),
                     [](const VCardProperty* a, const VCardProperty* b) {
                         auto preferred = [](const VCardProperty* p) {
                             return p->hasType("pref") || p->parameter("PREF").has_value();
                         };
                         return preferred(a) && !preferred(b);
                     });
    std::vector<std::string> before;
    for (const VCardProperty* property : properties) {
        // The copy is compared with the draft after the property is handled, which also catches
        // changes made by the placing functions, such as a line added to the notes.
        if (sources)
            before = draft.texts();
        const std::string& name = property->name;
        if (name == "N" && named) {
            // the first name given is the person's
        } else if (name == "N") {
            // The parts of N are last, first and middle name, prefix and suffix. Cards may leave
            // out trailing parts, so the list is filled up to five before it is indexed.
            std::vector<std::string> parts = splitVCardValue(property->value, ';');
            parts.resize(std::max<std::size_t>(parts.size(), 5));
            draft[Field::LName] = parts[0];
            draft[Field::FName] = parts[1];
            draft[Field::MName] = parts[2];
            context.keepInNotes(draft, Field::HNotes, "Name prefix", parts[3]);
            context.keepInNotes(draft, Field::HNotes, "Name suffix", parts[4]);
            // An N with only blank name parts, such as ";;;;", does not count, so the formatted
            // name can still supply the name after the loop.
            named = !isBlank(parts[0]) || !isBlank(parts[1]) || !isBlank(parts[2]);
        } else if (name == "FN") {
            // Only remembered here, since the N may come later in the card. The draft does not
            // change, so the comparison at the end of the loop would miss this source; it is
            // recorded by hand.
            formattedName = trim(textOf(*property));
            // The whole name stands for the parts: it goes with them, or gives them when there is no N.
            if (sources)
                for (Field part : {Field::FName, Field::MName, Field::LName})
                    (*sources)[store::fieldIndex(part)].push_back(
                        static_cast<std::size_t>(property - card.properties.data()));
        } else if (name == "KIND" || name == "X-ADDRESSBOOKSERVER-KIND" || name == "X-ABSHOWAS") {
            const std::string kind = lowerAscii(trim(textOf(*property)));
            // Once set, the mark stays, whichever of these properties comes later.
            company = company || kind == "org" || kind == "organization" || kind == "company";
        } else if (name == "BDAY") {
            readDay(draft, Field::BDay, "Birthday", *property, item, context);
        } else if (name == "ANNIVERSARY" || name == "X-ANNIVERSARY" || name == "X-MS-ANNIVERSARY" ||
                   name == "X-EVOLUTION-ANNIVERSARY" ||
                   (name == "X-ABDATE" && isLabelledAnniversary(card, *property))) {
            readDay(draft, Field::Ann, "Anniversary", *property, item, context);
        } else if (name == "TEL") {
            readPhoneNumber(draft, *property, customFields, context);
        } else if (name == "ADR") {
            readAddress(draft, *property, context);
        } else if (name == "EMAIL") {
            placeCommonValue(draft, customFields, CommonProperty::Email, placeOf(*property),
                             textOf(*property), context);
        } else if (name == "NICKNAME") {
            std::string nicknames;
            for (const std::string& nickname : splitVCardValue(property->value, ','))
                if (!isBlank(nickname))
                    nicknames += (nicknames.empty() ? "" : ", ") + nickname;
            placeCommonValue(draft, customFields, CommonProperty::Nickname, placeOf(*property), nicknames,
                             context);
        } else if (name == "URL") {
            placeCommonValue(draft, customFields, CommonProperty::WebPage, placeOf(*property),
                             textOf(*property), context);
        } else if (name == "ORG") {
            // The units of an ORG are joined for the field: "Acme;Sales" becomes "Acme, Sales".
            // Only its first unit, "Acme", is kept for the comparison with the formatted name
            // below.
            std::string company;
            for (const std::string& part : splitVCardValue(property->value, ';'))
                if (!isBlank(part))
                    company += (company.empty() ? "" : ", ") + part;
            if (const auto parts = splitVCardValue(property->value, ';');
                organization.empty() && !parts.empty())
                organization = trim(parts.front());
            // ORG and TITLE are taken as work values whatever their TYPE, so they try the business
            // custom field first, then the person's.
            placeCommonValue(draft, customFields, CommonProperty::Company, Place::Work, company, context);
        } else if (name == "TITLE") {
            placeCommonValue(draft, customFields, CommonProperty::JobTitle, Place::Work, textOf(*property),
                             context);
        } else if (name == "ROLE") {
            // The part a person plays at work has no field; it stays beside the business details.
            context.keepInNotes(draft, Field::BNotes, "Role", textOf(*property));
        } else if (name == "NOTE") {
            const std::string text = textOf(*property);
            // TYPE=work is how writeCard marks the business notes; any other note goes to the home
            // notes.
            if (!isBlank(text))
                draft.append(property->hasType("work") ? Field::BNotes : Field::HNotes, "\n", text);
        } else if (name == kCustomProperty || name == kHomeCustomProperty ||
                   name == kBusinessCustomProperty) {
            const std::string text = textOf(*property);
            const std::string caption = trim(property->parameter(kCaptionParameter).value_or(""));
            bool placed = false;
            // The caption must match as well as the property, because the user's field may by now
            // mean something else. A card without the parameter gives an empty caption, which
            // matches a field whose caption is not set.
            for (const PhoneSlot& slot : customFields)
                if (slot.extension == name && store::equalsIgnoringCase(slot.caption, caption) &&
                    draft[slot.field].empty()) {
                    draft[slot.field] = text;
                    placed = true;
                }
            if (!placed) {
                // The person's own custom field has no notes, so its value goes to the home notes,
                // under the caption the card gives.
                const Place place = name == kBusinessCustomProperty ? Place::Work : Place::Home;
                context.keepInNotes(draft, notesOf(place), caption.empty() ? "Custom" : caption, text);
            }
        } else if (name == "UID") {
            uid = trim(textOf(*property));
        } else if (name != "VERSION") {
            context.ignoreProperty(name);
        }
        if (sources)
            for (std::size_t f = 0; f < before.size(); ++f)
                if (draft.texts()[f] != before[f])
                    (*sources)[f].push_back(static_cast<std::size_t>(property - card.properties.data()));
    }
    // A card whose only name is its company's keeps that name whole, where a list sorts it.
    company = company || (!formattedName.empty() && store::equalsIgnoringCase(formattedName, organization));
    // Done after the loop because FN, N, ORG and the kind can come in any order. A formatted name
    // equal to the organization marks a company even when the card does not say so.
    if (!named && !formattedName.empty() && company) {
        draft[Field::LName] = formattedName;
    } else if (!named && !formattedName.empty()) {
        // Only the whole name is given: its last word is taken as the last name.
        const auto blank = formattedName.rfind(' ');
        if (blank == std::string::npos) {
            draft[Field::FName] = formattedName;
        } else {
            // "Margaret Ann Holloway" gives the first name "Margaret Ann" and the last name
            // "Holloway". The name was trimmed when read, so a word always follows the last space.
            draft[Field::FName] = trim(formattedName.substr(0, blank));
            draft[Field::LName] = trim(formattedName.substr(blank + 1));
        }
    }
    item.title = personTitle(draft[Field::FName], draft[Field::MName], draft[Field::LName]);
    if (item.title.empty())
        item.title = formattedName;
    if (!draft.hasText()) {
        context.skip("card", "it holds nothing the organizer keeps");
        return {};
    }
    return finishDraft(draft, item, context);
}

// The record number and title go into the summary with any date written as text, so people can
// find the record.
void writeCard(VCardWriter& card, const std::vector<std::string>& record, int number, const std::string& uid,
               const std::vector<PhoneSlot>& customFields, ExportSummary& summary, CardVersion version) {
    const PhoneTexts texts(record);
    const ItemRef item{store::Table::Phone, number, 0,
                       personTitle(texts[Field::FName], texts[Field::MName], texts[Field::LName])};
    card.beginCard(version == CardVersion::V3 ? "3.0" : "4.0");
    card.property("UID", {}, escapeVCardText(uid));
    card.property("FN", {}, escapeVCardText(item.title));
    // The two closing semicolons leave prefix and suffix empty, as a record has no fields for
    // them.
    card.property("N", {},
                  escapeVCardText(texts[Field::LName], true) + ";" +
                      escapeVCardText(texts[Field::FName], true) + ";" +
                      escapeVCardText(texts[Field::MName], true) + ";;");
    writeDay(card, "BDAY", "Birthday", texts[Field::BDay], item, summary, version);
    // vCard 3.0 has no ANNIVERSARY; address books write their own property for it.
    writeDay(card, version == CardVersion::V3 ? "X-ANNIVERSARY" : "ANNIVERSARY", "Anniversary",
             texts[Field::Ann], item, summary, version);
    writePhone(card, "home", texts[Field::HAreacode], texts[Field::HPhone]);
    writeAddress(card, "home", texts[Field::HAddress], texts[Field::HCity], texts[Field::HState],
                 texts[Field::HZIP]);
    writePhone(card, "work", texts[Field::BAreacode], texts[Field::BPhone]);
    writeAddress(card, "work", texts[Field::BAddress], texts[Field::BCity], texts[Field::BState],
                 texts[Field::BZIP]);
    for (const PhoneSlot& slot : customFields)
        writeCustom(card, slot, texts[slot.field]);
    // Both notes fields become NOTE properties; TYPE=work alone tells readCard which is the
    // business one.
    if (notesHaveText(texts[Field::HNotes]))
        card.property("NOTE", {}, escapeVCardText(texts[Field::HNotes]));
    if (notesHaveText(texts[Field::BNotes]))
        card.property("NOTE", {{"TYPE", "work"}}, escapeVCardText(texts[Field::BNotes]));
    card.endCard();
}

} // namespace

AddressParts addressOfValue(std::string_view value) {
    std::vector<std::string> parts = splitVCardValue(value, ';');
    // Short values are filled up to the seven parts of an ADR, so the indexes below always exist.
    parts.resize(std::max<std::size_t>(parts.size(), 7));
    for (std::string& part : parts) {
        // A street over several lines reads as one line of the field.
        std::string line;
        for (char c : part)
            line += c == '\n' ? std::string(", ") : std::string(1, c);
        part = line;
    }
    // The organizer has one street field, so post office box, extended address and street are
    // joined, with empty ones left out: "Box 5;;Main St" gives "Box 5, Main St".
    std::string street;
    for (int i : {0, 1, 2})
        if (!parts[i].empty())
            street += (street.empty() ? "" : ", ") + parts[i];
    return {street, parts[3], parts[4], parts[5], parts[6]};
}

// The three lists run in parallel: numbers and uids need an entry for every record, as they are
// indexed without a check. All cards go into one text, as vCard 4.0.
std::string phoneRecordsToVCard(const std::vector<std::vector<std::string>>& records,
                                const std::vector<int>& numbers, const std::vector<std::string>& uids,
                                const Captions& captions, ExportSummary& summary) {
    const std::vector<PhoneSlot> customFields = phoneSlots(captions);
    VCardWriter card;
    for (std::size_t r = 0; r < records.size(); ++r)
        writeCard(card, records[r], numbers[r], uids[r], customFields, summary, CardVersion::V4);
    return card.text();
}

std::string phoneRecordToVCard(const std::vector<std::string>& record, const std::string& uid,
                               const Captions& captions, CardVersion version) {
    VCardWriter card;
    // Local and dropped on return: a caller of this function does not learn that a date went out
    // as text.
    ExportSummary summary;
    writeCard(card, record, 1, uid, phoneSlots(captions), summary, version);
    return card.text();
}

// One mapping serves the whole list, so its count follows the position of the cards. Records and
// uids are added together, and a skipped card adds to neither, which keeps the new entries in
// step.
std::vector<std::vector<std::string>> phoneRecordsFromVCards(const std::vector<VCard>& cards,
                                                             ImportContext& context,
                                                             std::vector<std::string>* uids) {
    PhoneCardMapping mapping(context);
    std::vector<std::vector<std::string>> records;
    // A stop is checked before each card; the records read until then are returned.
    for (std::size_t c = 0; c < cards.size() && !context.stopAsked(); ++c) {
        std::string uid;
        if (std::vector<std::string> record = mapping.record(cards[c], &uid); !record.empty()) {
            records.push_back(std::move(record));
            if (uids)
                uids->push_back(std::move(uid));
        }
    }
    return records;
}

// The custom fields are worked out once from the captions at this moment and serve every card
// mapped afterwards.
PhoneCardMapping::PhoneCardMapping(ImportContext& context)
    : context_(context), customFields_(phoneSlots(context.captions())) {}

std::vector<std::string> PhoneCardMapping::record(const VCard& card, std::string* uid,
                                                  FieldSources* sources) {
    // Counted before the group check, so skipped cards count too and the number in a message is
    // the card's position among those passed in.
    ++number_;
    if (isGroupCard(card)) {
        context_.skip("contact group", "the organizer keeps people, not groups");
        return {};
    }
    std::string read;
    std::vector<std::string> record = readCard(card, number_, customFields_, context_, read, sources);
    // Set for every card that is read, with an empty string when it has no UID and also when the
    // record came back empty. For a group both uid and sources stay as the caller passed them.
    if (uid)
        *uid = std::move(read);
    return record;
}

} // namespace formats
