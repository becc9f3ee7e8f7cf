#pragma once

#include "formats/Summary.h"

#include <cstddef>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

// A calendar text cut at its parts, so that libical never holds more than one entry's parts at a time.

// What an entry needs of the calendar around it: the calendar's own lines (its BEGIN and END, PRODID, ...)
// and its time zones, wherever they stand in it, as a text libical reads on its own.
struct CalendarOutline {
    std::vector<std::string> frames; // one per calendar of the text, in order
    std::string problem;             // with its line ("line 7: ..."); empty when the shape is sound
};

// The most a calendar file's frames may hold together. libical holds them parsed for the whole reading, at
// some ten times their size; real calendars' own lines and time zones take a few kilobytes.
inline constexpr std::size_t kLargestCalendarFrames = 16u << 20;

// Checks the lines' shape before libical reads any of them, so a fault is told with its line: every line
// is a property with ":", every BEGIN has its END, parts are not nested deeper than
// kDeepestCalendarNesting, and nothing but another program's property lines stands outside the calendars
// (those are counted in outside), and the frames stay within kLargestCalendarFrames. Line ends may be LF, CR
// LF, CR CR LF or a lone CR; folded lines are joined. A stop asked ends it with the problem "the reading was
// cancelled".
CalendarOutline outlineCalendar(std::string_view text, std::vector<NamedCount>& outside,
                                const std::stop_token& stop);

// Hands each part that stands directly inside a calendar, time zones excepted, to part: the number of its
// calendar in the text (from 0) and its lines as the text holds them, folds and line ends included. For a
// text outlineCalendar found sound. Ends early once a stop is asked.
void forEachCalendarPart(std::string_view text, const std::stop_token& stop,
                         const std::function<void(std::size_t calendar, std::string_view part)>& part);

} // namespace formats
