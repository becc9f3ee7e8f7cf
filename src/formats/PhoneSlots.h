#pragma once

#include "formats/CustomFields.h"
#include "formats/Draft.h"
#include "formats/ModuleFields.h"

#include <string>
#include <string_view>
#include <vector>

namespace formats {

// Where a value of the Phone/Address Book belongs: with the person, at home or at work.
enum class Place { Person, Home, Work };

// A custom field of the Phone/Address Book and what its caption makes of it.
struct PhoneSlot {
    Field field; // PhoneCustom, HCustom or BCustom
    Place place;
    CommonProperty property;    // what the caption names, None for the organizer's own property
    std::string caption;        // the user's caption, trimmed
    std::string_view extension; // the organizer's own vCard property for the field
};

std::vector<PhoneSlot> phoneSlots(const Captions& captions);

// What people call a common property in a notes line, with its place ("Home E-mail", "Mobile").
std::string commonPropertyLabel(CommonProperty property, Place place);

// Puts a value of a common property into the custom field made for it: the one of its place, then the
// person's, then (for a value without a place) the home and business ones, each only when still empty.
// A value no custom field takes becomes a line of the home or business notes. True when a field took it.
bool placeCommonValue(Draft& draft, const std::vector<PhoneSlot>& customFields, CommonProperty property,
                      Place place, std::string_view value, ImportContext& context);

// Puts a phone number into the home or business phone of its place (a number without a place: home,
// then business), each only when still empty; else it becomes a line of the notes.
void placePhoneNumber(Draft& draft, Place place, const std::string& areaCode, const std::string& number,
                      ImportContext& context);

// An address in its parts.
struct AddressParts {
    std::string street;
    std::string city;
    std::string state;
    std::string zip;
    std::string country;
};

// Puts an address into the home or business address of its place (an address without a place: home, then
// business), each only when all its fields are empty; else the address becomes a line of the notes. The
// country has no field: it becomes a line of the notes.
void placeAddress(Draft& draft, Place place, const AddressParts& address, ImportContext& context);

// The area code in parentheses, "(555)", unless it is typed with them already.
std::string areaCodeInParentheses(const std::string& areaCode);
// The number as other programs show it: "(555) 201-4471", or the one part that is given.
std::string numberText(const std::string& areaCode, const std::string& number);

// The fields of a place: the business ones for work, the home ones otherwise.
struct PlaceFields {
    Field areaCode, phone, address, city, state, zip, notes;
};
const PlaceFields& fieldsOf(Place place);

// The notes field of a place: business notes for work, home notes otherwise.
Field notesOf(Place place);

// A Phone/Address Book record's name for people ("Margaret Holloway"), or empty.
std::string personTitle(const std::string& first, const std::string& middle, const std::string& last);

} // namespace formats
