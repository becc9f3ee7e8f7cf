#pragma once

#include "formats/Draft.h"
#include "formats/ICalendar.h"
#include "formats/ModuleFields.h"

#include <string>
#include <vector>

namespace formats {

// The Calendar/Scheduler as iCalendar events and the Journal/Diary as iCalendar journal entries.

// The items of a module's records (texts in the order of moduleFields(table)); the number of each record
// is its place in the module, keyed into its UID with the file's path so a calendar program sees the same
// record again as the same event. A date or time that cannot be read stays text: in the description and in
// the organizer's own property beside it, and it is counted in the summary.
std::vector<CalendarItem> moduleRecordsToCalendar(store::Table table,
                                                  const std::vector<std::vector<std::string>>& records,
                                                  const std::vector<int>& numbers, const std::string& uidSeed,
                                                  const Captions& captions, ExportSummary& summary);

// The records of a calendar's items of one kind: events for the Calendar/Scheduler, journal entries for
// the Journal/Diary. Dates and times are written in the readable form, or as the organizer wrote them when
// its own text beside them still names the same day and time.
std::vector<std::vector<std::string>>
moduleRecordsFromCalendar(store::Table table, const CalendarRead& calendar, ImportContext& context);

} // namespace formats
