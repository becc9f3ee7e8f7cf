/*
 * Turns planner and journal records into calendar items and back, aiming to return the texts the
 * user typed. The export writes the date and time texts beside the parsed values; the import takes
 * such a text back only while it still agrees with the item's date or time, so a change made in
 * another program wins. What has no field of its own ends up in the notes. Both ways of importing,
 * the function for one module and the class that collects both, go through recordOf(), which picks
 * the module by moduleOfCalendarItem().
 */
#include "formats/CalendarModules.h"

#include "formats/CustomFields.h"
#include "formats/DateText.h"
#include "formats/Text.h"

namespace formats {
namespace {

// These carry a record's date and time exactly as typed, since a parsed date cannot tell how it
// was spelled.
constexpr std::string_view kDateProperty = "X-KESTROVA-DATE";
constexpr std::string_view kTimeProperty = "X-KESTROVA-TIME";
// On a journal entry that is an appointment without a readable date: the module it comes from.
constexpr std::string_view kModuleProperty = "X-KESTROVA-MODULE";

// Texts that could not be read as a date or time, as lines at the end of the description.
std::string textLines(const std::vector<std::pair<std::string, std::string>>& lines) {
    std::string text;
    for (const auto& [label, value] : lines)
        text += (text.empty() ? "" : "\n") + label + ": " + value;
    return text;
}

// An empty line parts the notes from the added lines. withoutLines() looks for this same separator
// and for the lines as textLines() builds them, so the three have to change together.
std::string withLines(const std::string& notes, const std::string& lines) {
    if (lines.empty())
        return notes;
    return notes.empty() ? lines : notes + "\n\n" + lines;
}

// Takes off the lines the organizer added to a description for a date or time it could not read.
std::string withoutLines(const std::string& description, const std::string* date, const std::string* time) {
    // A null date or time means there is no line to look for. The pair is tried first because the
    // export writes both as one block. With the date "someday", "Bring slides\n\nDate: someday"
    // becomes "Bring slides" again; a description that ends in anything else comes back unchanged.
    std::vector<std::string> candidates;
    if (date && time)
        candidates.push_back(textLines({{"Date", *date}, {"Time", *time}}));
    if (date)
        candidates.push_back(textLines({{"Date", *date}}));
    if (time)
        candidates.push_back(textLines({{"Time", *time}}));
    for (const std::string& lines : candidates) {
        if (description == lines)
            return {};
        const std::string tail = "\n\n" + lines;
        if (description.size() >= tail.size() &&
            description.compare(description.size() - tail.size(), tail.size(), tail) == 0)
            return description.substr(0, description.size() - tail.size());
    }
    return description;
}

// libical writes no year after 3000 (it writes a day of zeros instead), so a later day goes out as a date
// that cannot be read: as text.
constexpr int kLastYearWritten = 3000;

// A day without a year cannot be a start date either and goes the same way. The year 3000 itself
// still passes.
bool isWritableDay(const DayOfYear& day) {
    return day.hasYear() && day.year <= kLastYearWritten;
}

const std::string& textOf(const std::vector<std::string>& record, Field field) {
    return record[store::fieldIndex(field)];
}

// A lone space stands for empty notes; without this it would be exported as a description.
std::string notesText(const std::string& notes) {
    return notes == " " ? std::string() : notes;
}

void exportCustom(CalendarItem& item, store::Table table, const std::string& text, const Captions& captions) {
    if (text.empty())
        return;
    const store::Caption which =
        table == store::Table::Planner ? store::Caption::Calendar : store::Caption::Journal;
    const std::string caption = trim(captions[static_cast<int>(which)]);
    // The caption decides what the text is. A caption that names a standard property sends the
    // text there, where other programs can see it; any other text travels with its caption, by
    // which importCustom() finds the field again.
    switch (commonPropertyOfCaption(table, caption)) {
    case CommonProperty::Categories:
        item.categories.push_back(text);
        return;
    case CommonProperty::WebPage:
        item.url = text;
        return;
    // The only summary a journal entry can get, as journalEntryOf() sets none itself.
    case CommonProperty::Summary:
        item.summary = text;
        return;
    default:
        item.extensions.push_back({std::string(kCustomProperty), caption, text});
    }
}

// Whether a text is one e-mail address and nothing else.
bool isAddress(std::string_view text) {
    const std::size_t at = text.find('@');
    // Looks at the shape only: something on both sides of the "@" and no space, separator, quote
    // or bracket. A name followed by an address in angle brackets therefore fails.
    return at != std::string_view::npos && at > 0 && at + 1 < text.size() &&
           text.find_first_of(" \t\n,;:\"<>()[]") == std::string_view::npos;
}

// WithWho as attendees when it lists e-mail addresses only (parted by ", ", so the import joins them back
// to the same text); anything else is people named, which calendar programs keep as a comment.
void exportWithWho(CalendarItem& event, const std::string& who) {
    if (who.empty())
        return;
    std::vector<std::string> addresses;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = who.find(", ", start);
        const std::string part =
            who.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // One part that is no address sends the whole text to the comment, so names and addresses
        // are never split up. A closing ", " leaves an empty last part and has the same effect, as
        // does a comma without a space, which stays inside its part.
        if (!isAddress(part)) {
            event.withWho = who;
            return;
        }
        addresses.push_back(part);
        if (comma == std::string::npos)
            break;
        start = comma + 2;
    }
    event.attendees = std::move(addresses);
}

CalendarItem eventOf(const std::vector<std::string>& record, const ItemRef& item, const Captions& captions,
                     ExportSummary& summary) {
    const store::Table table = store::Table::Planner;
    CalendarItem event;
    const std::string& dateText = textOf(record, Field::PlannerDate);
    const std::string& timeText = textOf(record, Field::Time);
    std::vector<std::pair<std::string, std::string>> unread;
    const auto day = readDate(dateText);
    // A time is only parsed once there is a day to put it on. A time that cannot be read leaves an
    // event with a day but no start time, and its text goes into the description.
    if (day && isWritableDay(*day)) {
        event.startDate = day->date();
        if (!timeText.empty()) {
            const auto time = readTime(timeText);
            if (!time) {
                unread.emplace_back("Time", timeText);
                summary.datesAsText.push_back({item, "Time", timeText});
            } else if (!time->allDay) {
                event.startTime = time->start;
                if (time->end) {
                    event.endTime = *time->end;
                    // A span from 22:00 to 01:00 ends on the next day; eventRecord() turns exactly
                    // this shape back into one span. An end equal to the start stays on the same
                    // day.
                    if (*time->end < time->start)
                        event.endDate = event.startDate->addDays(1); // past midnight
                }
            }
        }
    } else {
        if (!dateText.empty()) {
            unread.emplace_back("Date", dateText);
            summary.datesAsText.push_back({item, "Date", dateText});
        }
        // Without a day even a readable time has nowhere to go, so it is kept as text too.
        if (!timeText.empty()) {
            unread.emplace_back("Time", timeText);
            summary.datesAsText.push_back({item, "Time", timeText});
        }
    }
    // With no start the appointment goes out as a journal entry, and the module property lets
    // moduleOfCalendarItem() bring it back to the planner. It is reported here even when the date
    // was simply empty, which the list of dates kept as text does not cover.
    if (!event.startDate) {
        event.kind = CalendarItem::Kind::Journal;
        event.extensions.push_back({std::string(kModuleProperty), {}, std::string(store::tableName(table))});
        summary.undatedAppointments.push_back({item, "Date", dateText});
    }
    event.summary = textOf(record, Field::Event);
    event.location = textOf(record, Field::Location);
    exportWithWho(event, textOf(record, Field::WithWho));
    const std::string description =
        withLines(notesText(textOf(record, Field::PlannerNotes)), textLines(unread));
    if (!description.empty())
        event.descriptions.push_back(description);
    exportCustom(event, table, textOf(record, Field::PlannerCustom), captions);
    // Written for readable dates as well, because the import compares the text with the start date
    // before trusting it.
    if (!dateText.empty())
        event.extensions.push_back({std::string(kDateProperty), {}, dateText});
    if (!timeText.empty())
        event.extensions.push_back({std::string(kTimeProperty), {}, timeText});
    return event;
}

CalendarItem journalEntryOf(const std::vector<std::string>& record, const ItemRef& item,
                            const Captions& captions, ExportSummary& summary) {
    const store::Table table = store::Table::Journal;
    CalendarItem entry;
    entry.kind = CalendarItem::Kind::Journal;
    const std::string& dateText = textOf(record, Field::JournalDate);
    std::vector<std::pair<std::string, std::string>> unread;
    const auto when = readDateAndTime(dateText);
    // The date field of a journal record may hold a time as well, so both are read from one text.
    // A text that cannot be read leaves the entry without a start and adds a line to its
    // description.
    if (when && isWritableDay(when->day)) {
        entry.startDate = when->day.date();
        entry.startTime = when->time;
    } else if (!dateText.empty()) {
        unread.emplace_back("Date", dateText);
        summary.datesAsText.push_back({item, "Date", dateText});
    }
    const std::string description = withLines(notesText(textOf(record, Field::Entry)), textLines(unread));
    if (!description.empty())
        entry.descriptions.push_back(description);
    exportCustom(entry, table, textOf(record, Field::JournalCustom), captions);
    if (!dateText.empty())
        entry.extensions.push_back({std::string(kDateProperty), {}, dateText});
    return entry;
}

std::string joined(const std::vector<std::string>& texts, std::string_view separator) {
    std::string result;
    // Blank texts are skipped together with their separator, so none is doubled or left at an end.
    for (const std::string& text : texts)
        if (!isBlank(text))
            result += (result.empty() ? "" : std::string(separator)) + text;
    return result;
}

// The categories as one text: the organizer's own text when it still lists the same categories.
std::string categoriesText(const CalendarItem& item) {
    // If another program changed the list, the kept text no longer splits into the same categories
    // and a new one is joined from the list.
    if (!item.categoriesText.empty() && commaParts(item.categoriesText) == item.categories)
        return item.categoriesText;
    return joined(item.categories, ", ");
}

// The custom field from what its caption names, the organizer's own property with the same caption, and
// the rest as lines of the notes.
void importCustom(Draft& draft, const CalendarItem& item, ImportContext& context) {
    const store::Table table = draft.table();
    const store::Caption which =
        table == store::Table::Planner ? store::Caption::Calendar : store::Caption::Journal;
    const std::string caption = trim(context.captions()[static_cast<int>(which)]);
    const CommonProperty common = commonPropertyOfCaption(table, caption);
    const Field notes = store::notesField(table);
    const Field custom = store::customField(table);
    // The first text that suits the caption gets the custom field; whatever comes after finds it
    // filled and goes to the notes. The order of the calls below is therefore the order of
    // preference, with the organizer's own property last.
    auto place = [&](CommonProperty property, const std::string& label, const std::string& text) {
        if (isBlank(text))
            return;
        if (common == property && draft[custom].empty())
            draft[custom] = text;
        else
            context.keepInNotes(draft, notes, label, text);
    };
    // An event's summary has a field of its own, which eventRecord() fills; a journal record has
    // none.
    if (table == store::Table::Journal)
        place(CommonProperty::Summary, "Title", item.summary);
    place(CommonProperty::Categories, "Categories", categoriesText(item));
    place(CommonProperty::WebPage, "Web page", item.url);
    for (const CalendarItem::Extension& extension : item.extensions) {
        if (!store::equalsIgnoringCase(extension.name, kCustomProperty))
            continue;
        // Compared with the caption in use now. If the user has renamed the field since the
        // export, the value goes to the notes under its old caption rather than under a name it
        // was not entered for.
        if (store::equalsIgnoringCase(trim(extension.caption), caption) && draft[custom].empty())
            draft[custom] = extension.value;
        else
            context.keepInNotes(draft, notes, extension.caption.empty() ? "Custom" : trim(extension.caption),
                                extension.value);
    }
}

void importExtras(Draft& draft, const CalendarItem& item, ImportContext& context) {
    const Field notes = store::notesField(draft.table());
    // The repetition is not spread out into records: one record is made, with the rule as a line
    // in its notes.
    if (!item.recurrence.empty())
        context.keepInNotes(draft, notes, "Repeats", item.recurrence);
    for (const auto& [label, text] : item.notes)
        context.keepInNotes(draft, notes, label, text);
    for (const std::string& name : item.ignored)
        context.ignoreProperty(name);
}

std::vector<std::string> eventRecord(const CalendarItem& event, int number, bool ours,
                                     ImportContext& context) {
    Draft draft(store::Table::Planner);
    ItemRef item{store::Table::Planner, number, 0, event.summary};
    const CalendarItem::Extension* dateText = event.extension(kDateProperty);
    const CalendarItem::Extension* timeText = event.extension(kTimeProperty);
    const std::string* unreadDate = nullptr;
    const std::string* unreadTime = nullptr;
    std::string ends; // the last day of an event of several days
    if (event.startDate) {
        const DayOfYear day{event.startDate->year(), event.startDate->month(), event.startDate->day()};
        // A kept text that cannot be read never equals the day, so it loses to the start date. If
        // the text says 5 March and the event was moved to 6 March, the field gets 6 March in the
        // organizer's own form.
        draft[Field::PlannerDate] =
            dateText && readDate(dateText->value) == day ? dateText->value : writeDate(day);
        if (event.startTime) {
            // An end past midnight still reads as a span of the evening.
            const bool sameDay = !event.endDate || (event.endTime && *event.endTime < *event.startTime &&
                                                    *event.endDate == event.startDate->addDays(1));
            // The end joins the span only when it falls on the same day or is the short step past
            // midnight: 22:00 to 01:00 the next day is one span. From 10:00 to 12:00 the next day
            // is not, so the field gets 10:00 alone and the end becomes a line in the notes.
            const TimeText expected{false, *event.startTime, sameDay ? event.endTime : std::nullopt};
            // The typed time is kept only if start and end both still agree, so moving just the
            // end in another program replaces it.
            if (timeText && readTime(timeText->value) == expected)
                draft[Field::Time] = timeText->value;
            else if (expected.end)
                draft[Field::Time] = writeTimeSpan(expected.start, *expected.end);
            else
                draft[Field::Time] = writeTime(expected.start);
            if (!sameDay && event.endDate) {
                ends = writeDate(*event.endDate);
                if (event.endTime)
                    ends += " " + writeTime(*event.endTime);
            }
        } else {
            if (timeText) {
                const auto time = readTime(timeText->value);
                if (!time) {
                    unreadTime = &timeText->value;
                    context.dateKeptAsText(item, "Time", timeText->value);
                }
                // The item has no start time here. A text that cannot be read, or that means the
                // whole day, is kept as typed; one that reads as a clock time, such as 10:00, is
                // out of date because the time was taken off elsewhere, so the whole day is
                // written.
                draft[Field::Time] = !time || time->allDay ? timeText->value : std::string(kAllDay);
            } else {
                // The organizer writes an appointment without a time as a day (its calendar, or the date
                // text it keeps beside the day, tells it); other programs mean the whole day.
                draft[Field::Time] = ours || dateText ? std::string() : std::string(kAllDay);
            }
            if (event.endDate)
                ends = writeDate(*event.endDate);
        }
    } else {
        if (dateText) {
            draft[Field::PlannerDate] = dateText->value;
            unreadDate = &dateText->value;
            context.dateKeptAsText(item, "Date", dateText->value);
        }
        if (timeText) {
            draft[Field::Time] = timeText->value;
            // Set without trying to read the time: eventOf() adds a line for each time that has no
            // day, readable or not, and that line has to come off the description again.
            unreadTime = &timeText->value;
        }
    }
    // Has to wait for the date field, which names an event without a summary in the messages that
    // follow.
    if (item.title.empty())
        item.title = draft[Field::PlannerDate];
    draft[Field::Event] = event.summary;
    draft[Field::Location] = event.location;
    draft[Field::WithWho] = joined(event.attendees, ", ");
    // Assigned before the calls that keep more in the notes, as assigning later would wipe out
    // their lines. The added date and time lines come off first, while they are still at the end
    // of the text.
    draft[Field::PlannerNotes] = withoutLines(joined(event.descriptions, "\n\n"), unreadDate, unreadTime);
    context.keepInNotes(draft, Field::PlannerNotes, "Ends", ends);
    importCustom(draft, event, context);
    importExtras(draft, event, context);
    // An empty record tells the callers to leave the item out; the context has been told why.
    if (!draft.hasText()) {
        context.skip("event", "it holds nothing the organizer keeps");
        return {};
    }
    return finishDraft(draft, item, context);
}

std::vector<std::string> journalRecord(const CalendarItem& entry, int number, ImportContext& context) {
    Draft draft(store::Table::Journal);
    // The title stays empty until the date field is known, so a date kept as text is reported
    // without one.
    ItemRef item{store::Table::Journal, number, 0, {}};
    const CalendarItem::Extension* dateText = entry.extension(kDateProperty);
    const std::string* unreadDate = nullptr;
    if (entry.startDate) {
        const DateAndTime when{{entry.startDate->year(), entry.startDate->month(), entry.startDate->day()},
                               entry.startTime};
        // Day and time must both agree. If only the time was changed elsewhere, the whole text is
        // written anew from the item.
        if (dateText && readDateAndTime(dateText->value) == when)
            draft[Field::JournalDate] = dateText->value;
        else
            draft[Field::JournalDate] =
                writeDate(*entry.startDate) + (entry.startTime ? " " + writeTime(*entry.startTime) : "");
    } else if (dateText) {
        draft[Field::JournalDate] = dateText->value;
        unreadDate = &dateText->value;
        context.dateKeptAsText(item, "Date", dateText->value);
    }
    // A journal record is known by its date; the summary stands in when the entry has none.
    item.title = !draft[Field::JournalDate].empty() ? draft[Field::JournalDate] : entry.summary;
    // No time is passed, since journalEntryOf() never adds a time line of its own.
    draft[Field::Entry] = withoutLines(joined(entry.descriptions, "\n\n"), unreadDate, nullptr);
    importCustom(draft, entry, context);
    importExtras(draft, entry, context);
    if (!draft.hasText()) {
        context.skip("journal entry", "it holds nothing the organizer keeps");
        return {};
    }
    return finishDraft(draft, item, context);
}

// The record of an item in its module (moduleOfCalendarItem); empty when it holds nothing the organizer
// keeps. number is its place among the items of its module.
std::vector<std::string> recordOf(const CalendarItem& item, int number, bool writtenByOrganizer,
                                  ImportContext& context) {
    // Who wrote the calendar matters to events only, where it tells an appointment without a time
    // from one for the whole day.
    return moduleOfCalendarItem(item) == store::Table::Planner
               ? eventRecord(item, number, writtenByOrganizer, context)
               : journalRecord(item, number, context);
}

} // namespace

// records, numbers and uids run side by side: each record needs its number and uid at the same
// index. The items come back in the order of the records, one for each.
std::vector<CalendarItem> moduleRecordsToCalendar(store::Table table,
                                                  const std::vector<std::vector<std::string>>& records,
                                                  const std::vector<int>& numbers,
                                                  const std::vector<std::string>& uids,
                                                  const Captions& captions, ExportSummary& summary) {
    std::vector<CalendarItem> items;
    for (std::size_t r = 0; r < records.size(); ++r) {
        const std::vector<std::string>& record = records[r];
        const int number = numbers[r];
        ItemRef item{table, number, 0, {}};
        if (table == store::Table::Planner) {
            // Messages name an appointment by what it is, or by its date when that is empty.
            item.title = !textOf(record, Field::Event).empty() ? textOf(record, Field::Event)
                                                               : textOf(record, Field::PlannerDate);
            items.push_back(eventOf(record, item, captions, summary));
        } else {
            item.title = textOf(record, Field::JournalDate);
            items.push_back(journalEntryOf(record, item, captions, summary));
        }
        items.back().uid = uids[r];
    }
    return items;
}

store::Table moduleOfCalendarItem(const CalendarItem& item) {
    // An appointment the organizer wrote as a journal entry, having no date, comes back as one.
    const CalendarItem::Extension* module = item.extension(kModuleProperty);
    // An event belongs to the planner whatever its module property says; the property only matters
    // for the other kinds.
    if (item.kind == CalendarItem::Kind::Event ||
        (module && store::equalsIgnoringCase(module->value, store::tableName(store::Table::Planner))))
        return store::Table::Planner;
    return store::Table::Journal;
}

std::vector<std::string> moduleRecordOfCalendarItem(const CalendarItem& item, bool ours,
                                                    ImportContext& context) {
    // The item stands alone here, so it is number 1 in any message about it.
    return recordOf(item, 1, ours, context);
}

std::vector<std::vector<std::string>> moduleRecordsFromCalendar(store::Table table,
                                                                const CalendarRead& calendar,
                                                                ImportContext& context,
                                                                std::vector<std::string>* uids) {
    std::vector<std::vector<std::string>> records;
    int number = 0;
    for (const CalendarItem& item : calendar.items) {
        // A stop ends the loop but returns the records made so far, so the caller has to ask about
        // the stop itself before using them.
        if (context.stopAsked())
            break;
        if (moduleOfCalendarItem(item) != table)
            continue;
        // Counted before it is known whether a record results: if the second of three events is
        // empty, the third is still number 3, its place among the calendar's events.
        std::vector<std::string> record = recordOf(item, ++number, calendar.writtenByOrganizer, context);
        if (record.empty())
            continue;
        records.push_back(std::move(record));
        // Added only along with a record, so both lists stay in step. The caller's list is
        // appended to, not cleared.
        if (uids)
            uids->push_back(item.uid);
    }
    return records;
}

CalendarRecords::CalendarRecords(ImportContext& context)
    : context_(context), events_{store::Table::Planner, moduleFieldNames(store::Table::Planner), {}, {}},
      journal_{store::Table::Journal, moduleFieldNames(store::Table::Journal), {}, {}} {}

void CalendarRecords::add(const CalendarItem& item, bool writtenByOrganizer) {
    if (context_.stopAsked())
        return;
    const bool event = moduleOfCalendarItem(item) == store::Table::Planner;
    store::NewRecords& records = event ? events_ : journal_;
    // Each module has a count of its own, so an event between two journal entries does not shift
    // their numbers.
    int& number = event ? eventNumber_ : journalNumber_;
    const std::vector<std::string> record = recordOf(item, ++number, writtenByOrganizer, context_);
    if (record.empty())
        return;
    records.records.push_back(record);
    records.uids.push_back(item.uid);
}

// Moves the collected records out, so it belongs after the last add(). The planner comes first,
// and both modules are returned even when one has no records.
std::vector<store::NewRecords> CalendarRecords::take() {
    std::vector<store::NewRecords> both;
    both.push_back(std::move(events_));
    both.push_back(std::move(journal_));
    return both;
}

} // namespace formats
