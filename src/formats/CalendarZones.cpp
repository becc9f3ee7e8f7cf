#include "formats/CalendarZones.h"

#include <memory>

namespace formats {
namespace {

// The last year libical works out a zone's changes for.
constexpr int kLastYearExpanded = 2582;

struct IteratorDeleter {
    void operator()(icalrecur_iterator* iterator) const { icalrecur_iterator_free(iterator); }
};

} // namespace

bool ZoneCheck::usable(icaltimezone* zone) {
    if (!zone || zone == icaltimezone_get_utc_timezone())
        return true;
    if (const auto known = checked_.find(zone); known != checked_.end())
        return known->second;
    icalcomponent* component = icaltimezone_get_component(zone);
    const bool usable = !component || withinBounds(component);
    checked_[zone] = usable;
    if (!usable) {
        const char* tzid = icaltimezone_get_tzid(zone);
        unusable_.emplace_back(tzid ? tzid : "");
    }
    return usable;
}

// Counts the changes as libical will list them: each RDATE, and each onset of a rule up to the last year.
bool ZoneCheck::withinBounds(icalcomponent* zone) {
    std::size_t changes = 0;
    for (icalcomponent* part = icalcomponent_get_first_component(zone, ICAL_ANY_COMPONENT); part;
         part = icalcomponent_get_next_component(zone, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(part);
        if (kind != ICAL_XSTANDARD_COMPONENT && kind != ICAL_XDAYLIGHT_COMPONENT)
            continue;
        const icaltimetype onset = icalcomponent_get_dtstart(part);
        if (icaltime_is_null_time(onset))
            continue; // libical passes over a part without its onset
        for (icalproperty* property = icalcomponent_get_first_property(part, ICAL_ANY_PROPERTY); property;
             property = icalcomponent_get_next_property(part, ICAL_ANY_PROPERTY)) {
            const icalproperty_kind propertyKind = icalproperty_isa(property);
            if (propertyKind == ICAL_RDATE_PROPERTY)
                ++changes;
            else if (propertyKind == ICAL_RRULE_PROPERTY &&
                     !ruleWithinBounds(icalproperty_get_rrule(property), onset, changes))
                return false;
            if (changes > kChangesPerZone || changes > changesLeft_)
                return false;
        }
    }
    changesLeft_ -= changes;
    return true;
}

bool ZoneCheck::ruleWithinBounds(const icalrecurrencetype& rule, const icaltimetype& onset,
                                 std::size_t& changes) {
    // A rule that repeats more often than yearly could make a single step of libical's walk go through
    // every second of centuries when its other parts never match.
    if (rule.freq != ICAL_YEARLY_RECURRENCE)
        return false;
    const std::unique_ptr<icalrecur_iterator, IteratorDeleter> iterator(icalrecur_iterator_new(rule, onset));
    if (!iterator)
        return true; // libical lists no changes for a rule it cannot follow either
    for (;;) {
        if (stop_.stop_requested())
            return false;
        const icaltimetype change = icalrecur_iterator_next(iterator.get());
        if (icaltime_is_null_time(change) || change.year > kLastYearExpanded)
            return true;
        if (++changes > kChangesPerZone || changes > changesLeft_)
            return false;
    }
}

} // namespace formats
