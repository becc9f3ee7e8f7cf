#pragma once

#include "formats/Summary.h"

#include <QDate>
#include <QTime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

// An event or a journal entry of an iCalendar file (RFC 5545) as the organizer sees it, with its times
// as the local clock shows them.
struct CalendarItem {
    enum class Kind { Event, Journal };
    Kind kind = Kind::Event;
    std::string uid;
    std::optional<QDate> startDate;
    std::optional<QTime> startTime; // none: the whole day (or only a date, for a journal entry)
    std::optional<QDate> endDate;   // the last day of an event that goes on for more than its first day
    std::optional<QTime> endTime;   // the end of a timed event
    std::string summary;
    std::string location;
    std::vector<std::string> descriptions;
    std::vector<std::string> attendees; // names, or addresses when no name is given
    std::string withWho; // people named without addresses, written as a comment the organizer reads back
    std::vector<std::string> categories;
    std::string categoriesText; // the organizer's own text of the categories, as it wrote it beside them
    std::string url;
    std::string recurrence;                                 // the repeat rule as the file gives it (RRULE)
    std::vector<std::pair<std::string, std::string>> notes; // other texts worth keeping: label, text
    struct Extension {
        std::string name; // X-KESTROVA-...
        std::string caption;
        std::string value;
    };
    std::vector<Extension> extensions;
    std::vector<std::string> ignored; // names of properties and parts the organizer does not keep
    std::string fault;                // a start or end that is not a real day or time, for the problem

    const Extension* extension(std::string_view name) const;
};

// The PRODID the organizer writes into its calendars.
inline constexpr std::string_view kCalendarProductId = "-//Kestrova 95//Import and export//EN";

struct CalendarRead {
    std::vector<CalendarItem> items;
    bool writtenByOrganizer = false;   // the calendar's PRODID is the organizer's own
    std::vector<SkippedItems> skipped; // to-dos and other parts that are neither events nor journal entries
    std::string problem;
};

// Reads the events and journal entries of iCalendar text with libical. Times with a time zone (a TZID with
// its VTIMEZONE or a known zone name, or UTC) are turned into the local time of this computer; times
// without one are kept as they are. A line that is not a property, a part left open and a value libical
// cannot read are problems.
CalendarRead readCalendar(std::string_view text);

// Writes the items as an iCalendar file with libical. Times are written without a time zone (floating),
// as the organizer keeps them; an item without a start day gets none.
std::string writeCalendar(const std::vector<CalendarItem>& items);

} // namespace formats
