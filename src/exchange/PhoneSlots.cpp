/*
 * Finds a place for contact values that have no field of their own. phoneSlots() works out from
 * the user's captions what each of the three custom fields holds, and placeCommonValue() puts a
 * value in the first empty field that fits, or else in the notes under the name
 * commonPropertyLabel() gives it.
 */
#include "exchange/PhoneSlots.h"

#include "exchange/Text.h"

namespace exchange {

std::vector<PhoneSlot> phoneSlots(const Captions& captions) {
    const std::string personal = trim(captions[static_cast<int>(store::Caption::PhonePersonal)]);
    // One caption serves both address fields, so the home and the work slot always stand for the
    // same property.
    const std::string address = trim(captions[static_cast<int>(store::Caption::PhoneAddress)]);
    return {
        {"Custom", Place::Person, commonPropertyOfCaption(store::Table::Phone, personal), personal,
         kCustomProperty},
        {"HCustom", Place::Home, commonPropertyOfCaption(store::Table::Phone, address), address,
         kHomeCustomProperty},
        {"BCustom", Place::Work, commonPropertyOfCaption(store::Table::Phone, address), address,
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
    // A fax at work becomes "Business Fax"; a person's own stays "Fax".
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

// Returns true only when a custom field took the value. False means it was blank and dropped, or
// went to the notes.
bool placeCommonValue(Draft& draft, const std::vector<PhoneSlot>& customFields, CommonProperty property,
                      Place place, std::string_view value, ImportContext& context) {
    if (isBlank(value))
        return false;
    // A home or work value may fall back on the personal field, but home and work never take each
    // other's. A personal value tries its own field, then home, then work.
    std::vector<Place> order{place};
    if (place != Place::Person)
        order.push_back(Place::Person);
    else
        order.insert(order.end(), {Place::Home, Place::Work});
    for (Place candidate : order)
        for (const PhoneSlot& slot : customFields)
            if (slot.place == candidate && slot.property == property && draft[slot.field].empty()) {
                draft[slot.field] = std::string(value);
                return true;
            }
    context.keepInNotes(draft, notesOf(place), commonPropertyLabel(property, place), value);
    return false;
}

// A value tied to the person rather than a place shares the home notes.
std::string_view notesOf(Place place) {
    return place == Place::Work ? "BNotes" : "HNotes";
}

std::string personTitle(const std::string& first, const std::string& middle, const std::string& last) {
    std::string title;
    // Blank parts leave no double space: "Ann", " " and "Lee" give "Ann Lee".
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

} // namespace exchange
