#pragma once

#include "formats/Summary.h"

#include <QDate>
#include <QTime>
#include <functional>
#include <optional>
#include <stop_token>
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
    int part = 0;          // its place among the parts of the calendars that are not time zones (to-dos counted)
    bool instance = false; // it stands for one instance of a repeating item (it has a RECURRENCE-ID)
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

    const Extension* extension(std::string_view name) const;
};

// The PRODID the organizer writes into its calendars.
inline constexpr std::string_view kCalendarProductId = "-//Kestrova 95//Import and export//EN";

struct CalendarRead {
    std::vector<CalendarItem> items;
    bool writtenByOrganizer = false; // the calendar's PRODID is the organizer's own
    // To-dos and other parts that are neither events nor journal entries, and entries whose start cannot
    // be read.
    std::vector<SkippedItems> skipped;
    // Properties and parameters libical could not read and lines after the calendar's end, left out.
    std::vector<NamedCount> unreadable;
    std::vector<std::string> unusableZones; // TZIDs of time zones not used (see ZoneCheck)
    std::vector<NamedCount> unknownZones;   // TZIDs neither in the file nor known here, with their times
    std::string problem;
};

// The deepest the parts of a calendar may be nested (a calendar, an event, an alarm is 3); no calendar
// program nests deeper, and libical frees the parts by recursion.
inline constexpr std::size_t kDeepestCalendarNesting = 16;

// Reads the events and journal entries of iCalendar text with libical, one at a time: each is handed to
// the sink as soon as it is read (with whether the organizer wrote the calendar), so libical never holds
// more than one entry's parts besides the calendars' own lines and time zones, which are read first
// wherever they stand. Times with a time zone (a TZID with its VTIMEZONE or a known zone name, or UTC) are
// turned into the local time of this computer; times without one, or in a zone whose changes are not those
// of a time zone, are kept as they are. A line that is not a property, a part left open, parts nested too
// deep and text other than properties outside the calendar are problems, found before any entry is read.
// A property libical cannot read is left out and counted; an event or journal entry whose start cannot be
// read is skipped. A stop asked ends the reading with the problem "the reading was cancelled". The result
// holds all but the items; with a problem, what the sink was given is not to be used.
using CalendarItemSink = std::function<void(const CalendarItem& item, bool writtenByOrganizer)>;
CalendarRead forEachCalendarItem(std::string_view text, const std::stop_token& stop,
                                 const CalendarItemSink& sink);

// The same, every item kept in the result.
CalendarRead readCalendar(std::string_view text, const std::stop_token& stop = {});

// Writes the items as an iCalendar file with libical. Times are written without a time zone (floating),
// as the organizer keeps them; an item without a start day gets none.
std::string writeCalendar(const std::vector<CalendarItem>& items);

// The DTSTART and DTEND lines given (as writeCalendar writes them: local times without a zone) written
// in the zone the start of a part of a calendar is written in, when it names one the organizer can use
// (a TZID of the calendar or one this computer knows, or UTC): an edited time then stays in the zone its
// repeat rule, exceptions and instances are written in. part counts as CalendarItem::part does. Other
// lines, and all of them when the start is a day or has no zone, come back as they are.
std::string inZoneOfStart(std::string_view calendar, int part, std::string_view lines);

} // namespace formats
