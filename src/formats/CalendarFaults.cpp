#include "formats/CalendarFaults.h"

#include "formats/Draft.h"
#include "formats/Text.h"

#include <string_view>

namespace formats {
namespace {

// libical's messages, "what went wrong: the text it was about".
std::string_view messageOf(icalproperty* fault) {
    const char* message = icalproperty_get_xlicerror(fault);
    return message ? std::string_view(message) : std::string_view();
}

// The text a message is about: what follows its first ": ".
std::string_view subjectOf(std::string_view message) {
    const std::size_t colon = message.find(": ");
    return colon == std::string_view::npos ? std::string_view() : message.substr(colon + 2);
}

// The word between two texts of a message ("... in GEO property." -> "GEO"); empty when they are not there.
std::string_view between(std::string_view message, std::string_view before, std::string_view after) {
    const std::size_t start = message.find(before);
    if (start == std::string_view::npos)
        return {};
    const std::size_t from = start + before.size();
    const std::size_t end = message.find(after, from);
    return end == std::string_view::npos ? std::string_view() : message.substr(from, end - from);
}

std::string propertyName(icalproperty* property) {
    const char* name = property ? icalproperty_get_property_name(property) : nullptr;
    return name ? name : "";
}

// A name from the file, short enough for a line of the summary.
std::string fromFile(std::string_view text) {
    constexpr std::size_t kLongest = 40;
    const std::string whole = trim(text);
    const std::string cut = cutToLimit(whole, kLongest);
    return cut.size() < whole.size() ? cut + "..." : cut;
}

} // namespace

std::optional<std::string> unreadablePart(icalproperty* fault, icalproperty* previous) {
    const std::string_view message = messageOf(fault);
    // "No value for LOCATION property. Removing entire property:" - an empty property held nothing.
    if (message.rfind("No value for", 0) == 0)
        return std::nullopt;
    // "Can't parse as GEO value in GEO property. Removing entire property: 1.0x"
    if (const std::string_view name = between(message, " value in ", " property."); !name.empty())
        return name == "X" ? std::nullopt : std::optional<std::string>(name);
    // "Invalid VALUE type for property RELATED-TO: VALUE=UID" - the property stays, read as its usual type.
    if (const std::string_view name = between(message, " for property ", ":"); !name.empty())
        return std::string(name) + ";" + fromFile(subjectOf(message));
    // "Cant parse parameter name: ..." and "... value: ..." - the parameter of the property before.
    if (message.find("parameter") != std::string_view::npos && previous)
        return propertyName(previous) + ";" + fromFile(subjectOf(message));
    // "Parse error in property name: LINK" (a property libical does not know), "Got a data line, but could
    // not find a property name ...: the line"
    const std::string line = fromFile(subjectOf(message).empty() ? message : subjectOf(message));
    return line.empty() ? "a line" : line;
}

bool isStartFault(icalproperty* fault) {
    return between(messageOf(fault), " value in ", " property.") == "DTSTART";
}

void countUnreadableProperties(icalcomponent* part, std::vector<NamedCount>& unreadable) {
    icalproperty* previous = nullptr;
    for (icalproperty* property = icalcomponent_get_first_property(part, ICAL_ANY_PROPERTY); property;
         property = icalcomponent_get_next_property(part, ICAL_ANY_PROPERTY)) {
        if (icalproperty_isa(property) != ICAL_XLICERROR_PROPERTY) {
            previous = property;
            continue;
        }
        if (const auto lost = unreadablePart(property, previous))
            countName(unreadable, *lost);
    }
}

void countUnreadable(icalcomponent* part, std::vector<NamedCount>& unreadable) {
    std::vector<icalcomponent*> parts{part};
    while (!parts.empty()) {
        icalcomponent* current = parts.back();
        parts.pop_back();
        countUnreadableProperties(current, unreadable);
        for (icalcomponent* inner = icalcomponent_get_first_component(current, ICAL_ANY_COMPONENT); inner;
             inner = icalcomponent_get_next_component(current, ICAL_ANY_COMPONENT))
            parts.push_back(inner);
    }
}

} // namespace formats
