#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

// The colon that ends a content line's name and parameters: the first one outside double quotes; npos
// when there is none.
std::size_t valueColon(std::string_view line);

// The content lines of an iCalendar text as written, each with where it stands, so a line can be kept as
// the text has it or left out.
struct ContentLine {
    std::size_t begin = 0; // the start of its first physical line
    std::size_t end = 0;   // past the line end of its last
    std::string unfolded;  // the line without its folds and line end
    std::string name;      // the property name in capitals ("DTSTART", "BEGIN", "X-FOO")
    std::string value;     // after the first colon outside double quotes, for BEGIN and END lines
    int depth = 0;         // how many parts are open around it (a BEGIN or END counts as outside its part)
};

std::vector<ContentLine> contentLines(std::string_view text);

// One part of a calendar (an event, a journal entry, a time zone...) among the content lines.
struct CalendarPart {
    std::size_t beginLine = 0; // its BEGIN line, a place in the lines
    std::size_t endLine = 0;   // its END line
    std::string name;          // "VEVENT"
};

// The parts directly inside the calendars of the lines, in order, counted over all the calendars.
std::vector<CalendarPart> calendarParts(const std::vector<ContentLine>& lines);

} // namespace formats
