#pragma once

#include <optional>
#include <string_view>

namespace formats {

// The file formats the organizer reads and writes.
enum class Format { VCard, ICalendar, Csv };

// The name a user types for a format ("vcard", "ical", "csv"), and back; none for any other name.
std::string_view formatName(Format format);
std::optional<Format> formatFromName(std::string_view name);

// The name people know a format by ("vCard", "iCalendar", "CSV").
std::string_view formatTitle(Format format);

// The format a text is written in, found from its first line that is not blank: vCard and iCalendar
// files begin with their BEGIN line (an event, to-do or journal entry outside a calendar is taken as
// iCalendar, so it is refused as such); any other text is read as CSV, whose header row then decides.
Format formatOfText(std::string_view text);

} // namespace formats
