#pragma once

#include "formats/Draft.h"
#include "formats/ICalendar.h"
#include "formats/ModuleFields.h"
#include "store/Append.h"

#include <string>
#include <vector>

namespace formats {

// The Calendar/Scheduler as iCalendar events and the Journal/Diary as iCalendar journal entries.

// The items of a module's records (texts in the order of moduleFields(table)); the number of each record
// is its place in the module, for the summary, and its uid the lasting identity a calendar program knows it
// by. A date or time that cannot be read stays text: in the description and in the organizer's own
// property beside it, and it is counted in the summary. An appointment without a date that can be read
// becomes a journal entry that says it is one (calendar programs drop an event without a start).
std::vector<CalendarItem> moduleRecordsToCalendar(store::Table table,
                                                  const std::vector<std::vector<std::string>>& records,
                                                  const std::vector<int>& numbers,
                                                  const std::vector<std::string>& uids,
                                                  const Captions& captions, ExportSummary& summary);

// The records of a calendar's items of one kind: events for the Calendar/Scheduler, journal entries for
// the Journal/Diary. Dates and times are written in the readable form, or as the organizer wrote them when
// its own text beside them still names the same day and time. uids, when given, gets each record's UID.
std::vector<std::vector<std::string>> moduleRecordsFromCalendar(store::Table table,
                                                                const CalendarRead& calendar,
                                                                ImportContext& context,
                                                                std::vector<std::string>* uids = nullptr);

// The module a calendar item belongs to: an event to the Calendar/Scheduler, a journal entry to the
// Journal/Diary, except a journal entry the organizer wrote for an appointment without a readable date.
store::Table moduleOfCalendarItem(const CalendarItem& item);

// The record of one item of its module (see moduleOfCalendarItem); ours tells whether the calendar is the
// organizer's own. Empty when the item holds nothing the organizer keeps.
std::vector<std::string> moduleRecordOfCalendarItem(const CalendarItem& item, bool ours,
                                                    ImportContext& context);

// The records of a calendar's items as they are read, one at a time: events (and appointments the
// organizer wrote as journal entries) for the Calendar/Scheduler, journal entries for the Journal/Diary,
// each with its UID, packed as they come. Mapped as moduleRecordsFromCalendar maps them.
class CalendarRecords {
public:
    explicit CalendarRecords(ImportContext& context);

    void add(const CalendarItem& item, bool writtenByOrganizer);
    // The Calendar/Scheduler's records, then the Journal/Diary's; they are given away.
    std::vector<store::NewRecords> take();

private:
    ImportContext& context_;
    store::NewRecords events_;
    store::NewRecords journal_;
    int eventNumber_ = 0;
    int journalNumber_ = 0;
};

} // namespace formats
