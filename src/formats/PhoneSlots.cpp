/*
 * Decides which field of a Phone/Address Book draft an imported value lands in, and builds the
 * number and name texts that import and export share. phoneSlots turns the captions into the list
 * of custom fields that placeCommonValue searches, while phones and addresses go through fieldsOf.
 * The three placing functions write only into empty fields and send what finds no room to the
 * notes. The order of calls therefore matters: the value placed first gets the field.
 */
#include "formats/PhoneSlots.h"

#include "formats/Text.h"

namespace formats {

// One caption serves both address fields, so HCustom and BCustom get the same property and differ
// only in place and extension. The captions are trimmed here because readCard compares them with
// the trimmed caption of a card.
std::vector<PhoneSlot> phoneSlots(const Captions& captions) {
    const std::string personal = trim(captions[static_cast<int>(store::Caption::PhonePersonal)]);
    const std::string address = trim(captions[static_cast<int>(store::Caption::PhoneAddress)]);
    return {
        {Field::PhoneCustom, Place::Person, commonPropertyOfCaption(store::Table::Phone, personal), personal,
         kCustomProperty},
        {Field::HCustom, Place::Home, commonPropertyOfCaption(store::Table::Phone, address), address,
         kHomeCustomProperty},
        {Field::BCustom, Place::Work, commonPropertyOfCaption(store::Table::Phone, address), address,
         kBusinessCustomProperty},
    };
}

std::string commonPropertyLabel(CommonProperty property, Place place) {
    std::string name;
    switch (property) {
    case CommonProperty::Email:
        name = "E-mail";
        break;
    case CommonProperty::Mobile:
        name = "Mobile";
        break;
    case CommonProperty::Fax:
        name = "Fax";
        break;
    case CommonProperty::Pager:
        name = "Pager";
        break;
    case CommonProperty::Nickname:
        name = "Nickname";
        break;
    case CommonProperty::WebPage:
        name = "Web page";
        break;
    case CommonProperty::Company:
        name = "Company";
        break;
    case CommonProperty::JobTitle:
        name = "Job title";
        break;
    case CommonProperty::Categories:
        name = "Categories";
        break;
    case CommonProperty::Summary:
        name = "Summary";
        break;
    case CommonProperty::None:
        break;
    }
    // A company and a job title belong to work by nature; they need no place before them.
    if (property == CommonProperty::Company || property == CommonProperty::JobTitle)
        return name;
    // Fax gives "Home Fax", "Business Fax" or, for a person, just "Fax".
    switch (place) {
    case Place::Home:
        return "Home " + name;
    case Place::Work:
        return "Business " + name;
    case Place::Person:
        break;
    }
    return name;
}

bool placeCommonValue(Draft& draft, const std::vector<PhoneSlot>& customFields, CommonProperty property,
                      Place place, std::string_view value, ImportContext& context) {
    if (isBlank(value))
        return false;
    // A home value tries Home, then Person, and never Work, so it cannot end up in a business
    // field. A value without a place tries Person, Home, Work.
    std::vector<Place> order{place};
    if (place != Place::Person)
        order.push_back(Place::Person);
    else
        order.insert(order.end(), {Place::Home, Place::Work});
    // Places are the outer loop, so the order of preference counts before the order of the custom
    // fields.
    for (Place candidate : order)
        for (const PhoneSlot& slot : customFields)
            if (slot.place == candidate && slot.property == property && draft[slot.field].empty()) {
                draft[slot.field] = std::string(value);
                return true;
            }
    context.keepInNotes(draft, notesOf(place), commonPropertyLabel(property, place), value);
    return false;
}

// The trimmed text is used only for the test; the code comes back as typed, blanks included.
// readPhoneNumber rebuilds the same prefix with this function to cut it off again, so both
// directions must keep using it.
std::string areaCodeInParentheses(const std::string& areaCode) {
    const std::string code = trim(areaCode);
    if (code.size() >= 2 && code.front() == '(' && code.back() == ')')
        return areaCode;
    return "(" + areaCode + ")";
}

std::string numberText(const std::string& areaCode, const std::string& number) {
    if (areaCode.empty())
        return number;
    if (number.empty())
        return areaCodeInParentheses(areaCode);
    return areaCodeInParentheses(areaCode) + " " + number;
}

void placePhoneNumber(Draft& draft, Place place, const std::string& areaCode, const std::string& number,
                      ImportContext& context) {
    if (isBlank(areaCode) && isBlank(number))
        return;
    // Both fields must be empty, or an area code could be joined to another number.
    auto isFree = [&draft](Place at) {
        const PlaceFields& fields = fieldsOf(at);
        return draft[fields.areaCode].empty() && draft[fields.phone].empty();
    };
    // Person remains here only when home and business are both taken; the number then goes to the
    // home notes as "Phone".
    if (place == Place::Person)
        place = isFree(Place::Home) ? Place::Home : isFree(Place::Work) ? Place::Work : Place::Person;
    if (place == Place::Person || !isFree(place)) {
        const char* label = place == Place::Work   ? "Business Phone"
                            : place == Place::Home ? "Home Phone"
                                                   : "Phone";
        context.keepInNotes(draft, notesOf(place), label, numberText(areaCode, number));
        return;
    }
    draft[fieldsOf(place).areaCode] = areaCode;
    draft[fieldsOf(place).phone] = number;
}

void placeAddress(Draft& draft, Place place, const AddressParts& address, ImportContext& context) {
    if (isBlank(address.street) && isBlank(address.city) && isBlank(address.state) && isBlank(address.zip) &&
        isBlank(address.country))
        return;
    auto isFree = [&draft](Place at) {
        const PlaceFields& fields = fieldsOf(at);
        for (Field field : {fields.address, fields.city, fields.state, fields.zip})
            if (!draft[field].empty())
                return false;
        return true;
    };
    if (place == Place::Person)
        place = isFree(Place::Home) ? Place::Home : isFree(Place::Work) ? Place::Work : Place::Person;
    // Worked out after the place is settled, so an address without a place that lands at home has
    // its country noted as "Home Country".
    const std::string group = place == Place::Work ? "Business " : place == Place::Home ? "Home " : "";
    if (place == Place::Person || !isFree(place)) {
        // Blank parts are left out with their comma: street "Main St", no city and state "NH" give
        // "Main St, NH". The country is part of this line, so the separate country note is only
        // for an address that got its fields.
        std::string line;
        for (const std::string* part :
             {&address.street, &address.city, &address.state, &address.zip, &address.country})
            if (!isBlank(*part))
                line += (line.empty() ? "" : ", ") + *part;
        context.keepInNotes(draft, notesOf(place), group + "Address", line);
        return;
    }
    const PlaceFields& fields = fieldsOf(place);
    draft[fields.address] = address.street;
    draft[fields.city] = address.city;
    draft[fields.state] = address.state;
    draft[fields.zip] = address.zip;
    context.keepInNotes(draft, notesOf(place), group + "Country", address.country);
}

const PlaceFields& fieldsOf(Place place) {
    // The initializers follow the member order of PlaceFields. Being static, both tables outlive
    // the call, so callers may hold the reference.
    static const PlaceFields home{Field::HAreacode, Field::HPhone, Field::HAddress, Field::HCity,
                                  Field::HState,    Field::HZIP,   Field::HNotes};
    static const PlaceFields work{Field::BAreacode, Field::BPhone, Field::BAddress, Field::BCity,
                                  Field::BState,    Field::BZIP,   Field::BNotes};
    return place == Place::Work ? work : home;
}

Field notesOf(Place place) {
    return fieldsOf(place).notes;
}

// Blank parts add no extra space; three blank parts give an empty title.
std::string personTitle(const std::string& first, const std::string& middle, const std::string& last) {
    std::string title;
    for (const std::string* part : {&first, &middle, &last}) {
        const std::string text = trim(*part);
        if (text.empty())
            continue;
        if (!title.empty())
            title += ' ';
        title += text;
    }
    return title;
}

} // namespace formats
