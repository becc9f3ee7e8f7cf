#pragma once

#include <cstddef>
#include <libical/ical.h>
#include <map>
#include <stop_token>
#include <string>
#include <vector>

namespace formats {

// The time zones of a calendar file, looked at before libical converts a time in one. libical lists every
// change of a zone from its first onset up to the year it converts (at most 2582), all at once: a zone whose
// rule repeats every second from 1601 would keep it busy for good and fill the memory. Time zones change
// their offsets a few times a year at most, by yearly rules and single dates, so a zone that does otherwise
// is not used and its times are taken as written.
class ZoneCheck {
public:
    // The changes one zone may have up to 2582 (a yearly rule from the year 1 has 2581), and all the zones
    // of a file together, so that even a file of many zones costs libical a moment and a few megabytes.
    static constexpr std::size_t kChangesPerZone = 6000;
    static constexpr std::size_t kChangesPerFile = 60000;

    explicit ZoneCheck(std::stop_token stop) : stop_(std::move(stop)) {}

    // Whether libical may convert times of the zone: UTC, or a zone of yearly rules and single dates whose
    // changes fit the bounds. Each zone is counted once; once a stop is asked no zone is counted any more.
    bool usable(icaltimezone* zone);
    // The TZIDs of the zones found unusable, in the order they came up.
    const std::vector<std::string>& unusable() const { return unusable_; }

private:
    bool withinBounds(icalcomponent* zone);
    bool ruleWithinBounds(const icalrecurrencetype& rule, const icaltimetype& onset, std::size_t& changes);

    std::stop_token stop_;
    std::map<const icaltimezone*, bool> checked_;
    std::size_t changesLeft_ = kChangesPerFile;
    std::vector<std::string> unusable_;
};

} // namespace formats
