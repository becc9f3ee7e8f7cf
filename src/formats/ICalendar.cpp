#include "formats/ICalendar.h"

#include "formats/CalendarFaults.h"
#include "formats/CalendarOutline.h"
#include "formats/CalendarZones.h"
#include "formats/Draft.h"
#include "formats/ExtensionLines.h"
#include "formats/InputFile.h"
#include "formats/Text.h"
#include "store/Schema.h"

#include <QDateTime>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <libical/ical.h>
#include <memory>

namespace formats {
namespace {

struct ComponentDeleter {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

struct ParserDeleter {
    void operator()(icalparser* parser) const { icalparser_free(parser); }
};

// The text handed to libical a line at a time, ending early once a stop is asked.
struct LineSource {
    std::string_view text;
    std::size_t next = 0;
    const std::stop_token* stop = nullptr;
    bool atLineStart = true; // the next piece begins a line (libical may take a long line in pieces)
};

// Some writers put a blank after the colon of a date ("DTEND: 20240812T223000Z"), which libical cannot
// read as a date; in a line of a date or time property it is taken off.
void dropBlanksBeforeTimeValue(char* line) {
    static constexpr std::string_view kTimeProperties[] = {
        "DTSTART", "DTEND", "DUE", "RECURRENCE-ID", "DTSTAMP", "CREATED", "LAST-MODIFIED", "EXDATE", "RDATE"};
    const std::string_view text(line);
    const std::size_t nameEnd = text.find_first_of(";:");
    if (nameEnd == std::string_view::npos)
        return;
    const std::string_view name = text.substr(0, nameEnd);
    if (std::none_of(std::begin(kTimeProperties), std::end(kTimeProperties),
                     [&](std::string_view known) { return store::equalsIgnoringCase(known, name); }))
        return;
    bool quoted = false;
    std::size_t colon = nameEnd;
    for (; colon < text.size() && (quoted || text[colon] != ':'); ++colon)
        if (text[colon] == '"')
            quoted = !quoted;
    std::size_t value = colon + 1;
    while (value < text.size() && (text[value] == ' ' || text[value] == '\t'))
        ++value;
    if (colon < text.size() && value > colon + 1)
        std::memmove(line + colon + 1, line + value, text.size() - value + 1);
}

// libical's line source, which fills its buffer as fgets does: up to a line's end, at most size - 1 bytes.
char* nextLine(char* buffer, std::size_t size, void* data) {
    LineSource& source = *static_cast<LineSource*>(data);
    if (source.next >= source.text.size() || source.stop->stop_requested() || size < 2)
        return nullptr;
    std::size_t end = source.text.find('\n', source.next);
    end = end == std::string_view::npos ? source.text.size() : end + 1;
    const std::size_t length = std::min(end - source.next, size - 1);
    std::memcpy(buffer, source.text.data() + source.next, length);
    buffer[length] = '\0';
    const bool lineStart = source.atLineStart;
    source.next += length;
    source.atLineStart = buffer[length - 1] == '\n';
    if (lineStart)
        dropBlanksBeforeTimeValue(buffer);
    return buffer;
}

Component parsed(std::string_view text, const std::stop_token& stop) {
    const std::unique_ptr<icalparser, ParserDeleter> parser(icalparser_new());
    LineSource source{text, 0, &stop, true};
    icalparser_set_gen_data(parser.get(), &source);
    return Component(icalparser_parse(parser.get(), nextLine));
}

// What the reading of one calendar text keeps as it goes.
struct CalendarReading {
    CalendarRead& result;
    ZoneCheck zones;
    const std::stop_token& stop;
    const CalendarItemSink& sink;
    int parts = 0; // the entries (parts other than time zones) of the calendars handed out so far
};

std::string text(const char* value) {
    return value ? unixLineBreaks(value) : std::string();
}

// A start or end as the local clock shows it; a day alone has no time.
struct LocalTime {
    QDate date;
    std::optional<QTime> time;
};

std::optional<LocalTime> localTime(const icaltimetype& time, ZoneCheck& zones) {
    if (icaltime_is_null_time(time))
        return std::nullopt;
    if (time.is_date)
        return LocalTime{QDate(time.year, time.month, time.day), std::nullopt};
    icaltimezone* zone = const_cast<icaltimezone*>(time.zone);
    if (icaltime_is_utc(time))
        zone = icaltimezone_get_utc_timezone();
    if (!zone || !zones.usable(zone))
        return LocalTime{QDate(time.year, time.month, time.day), QTime(time.hour, time.minute, time.second)};
    const time_t seconds = icaltime_as_timet_with_zone(time, zone);
    // localtime_r, not QDateTime: Qt reads the system's zone file again for every time it converts, which
    // was a tenth of a big calendar's import. The zone is read once per calendar text (forEachCalendarItem).
    struct tm local {};
    if (!localtime_r(&seconds, &local))
        return LocalTime{QDate(time.year, time.month, time.day), QTime(time.hour, time.minute, time.second)};
    return LocalTime{QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                     QTime(local.tm_hour, local.tm_min, local.tm_sec)};
}

std::string xParameter(icalproperty* property, std::string_view name) {
    for (icalparameter* parameter = icalproperty_get_first_parameter(property, ICAL_X_PARAMETER); parameter;
         parameter = icalproperty_get_next_parameter(property, ICAL_X_PARAMETER)) {
        const char* xname = icalparameter_get_xname(parameter);
        if (xname && store::equalsIgnoringCase(xname, name))
            return text(icalparameter_get_xvalue(parameter));
    }
    return {};
}

// Whether a start or end names a day that exists and a time of day (libical takes "20271345" as it is).
bool isRealTime(const icaltimetype& time) {
    return icaltime_is_null_time(time) ||
           (QDate::isValid(time.year, time.month, time.day) &&
            (time.is_date || QTime::isValid(time.hour, time.minute, time.second)));
}

// libical drops the blanks at the start and the end of a value and of a parameter, so a text that begins
// or ends in blanks goes out with them spelled in a parameter beside it: "s" for each blank, "t" for each
// tab, in order.
constexpr const char* kLeadBlanksParameter = "X-KESTROVA-LEAD-BLANKS";
// The place of an appointment written as a journal entry, which iCalendar gives no LOCATION.
constexpr const char* kLocationProperty = "X-KESTROVA-LOCATION";
constexpr const char* kEndBlanksParameter = "X-KESTROVA-END-BLANKS";
// On a COMMENT: it holds the people an appointment is with, as the organizer keeps them.
constexpr const char* kWithWhoParameter = "X-KESTROVA-WITHWHO";

std::string spelledBlanks(std::string_view blanks) {
    std::string spelled;
    for (char c : blanks)
        spelled += c == ' ' ? 's' : 't';
    return spelled;
}

// A text of blanks only is spelled as its end.
std::string leadBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string()
                                      : spelledBlanks(std::string_view(text).substr(0, first));
}

std::string endBlanks(const std::string& text) {
    const std::size_t last = text.find_last_not_of(" \t");
    return spelledBlanks(std::string_view(text).substr(last == std::string::npos ? 0 : last + 1));
}

// The blanks a parameter spells, when it spells only blanks.
std::optional<std::string> blanksOf(icalproperty* property, const char* parameter) {
    const std::string spelled = xParameter(property, parameter);
    if (spelled.empty() || spelled.find_first_not_of("st") != std::string::npos)
        return std::nullopt;
    std::string blanks;
    for (char c : spelled)
        blanks += c == 's' ? ' ' : '\t';
    return blanks;
}

std::string exactText(icalproperty* property, const std::string& value) {
    std::string exact = value;
    // Only where libical took them off: a value that still has its blanks keeps them once.
    if (const auto lead = blanksOf(property, kLeadBlanksParameter); lead && leadBlanks(value).empty())
        exact = *lead + exact;
    if (const auto end = blanksOf(property, kEndBlanksParameter); end && endBlanks(value).empty())
        exact += *end;
    return exact;
}

void keepEdgeBlanks(icalproperty* property, const std::string& text) {
    for (const auto& [name, spelled] : {std::pair{kLeadBlanksParameter, leadBlanks(text)},
                                        std::pair{kEndBlanksParameter, endBlanks(text)}}) {
        if (spelled.empty())
            continue;
        icalparameter* blanks = icalparameter_new_x(spelled.c_str());
        icalparameter_set_xname(blanks, name);
        icalproperty_add_parameter(property, blanks);
    }
}

// The name of a part inside an entry; libical knows none for a part it does not know.
std::string partName(icalcomponent* part) {
    const char* name = icalcomponent_kind_to_string(icalcomponent_isa(part));
    return name && *name ? name : "unknown part";
}

// Whether the start of an event or journal entry can be read: libical read its DTSTART, if it has one,
// and it names a real day and time.
bool startReadable(icalcomponent* component) {
    for (icalproperty* fault = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY); fault;
         fault = icalcomponent_get_next_property(component, ICAL_XLICERROR_PROPERTY))
        if (isStartFault(fault))
            return false;
    return isRealTime(icalcomponent_get_dtstart(component));
}

// Reads an event or journal entry whose start can be read. What libical could not read in it, an end
// that is not a real day and time among them, is left out and counted.
// Counts the start and end whose TZID names a zone that is neither in the file nor one libical knows:
// such a time is read as this computer's local time.
void countUnknownZones(icalcomponent* component, std::vector<NamedCount>& unknown) {
    for (const icalproperty_kind kind : {ICAL_DTSTART_PROPERTY, ICAL_DTEND_PROPERTY}) {
        icalproperty* property = icalcomponent_get_first_property(component, kind);
        if (!property)
            continue;
        icalparameter* zone = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
        const char* name = zone ? icalparameter_get_tzid(zone) : nullptr;
        if (!name || !*name)
            continue;
        const icaltimetype time = kind == ICAL_DTSTART_PROPERTY ? icalcomponent_get_dtstart(component)
                                                                : icalcomponent_get_dtend(component);
        if (!time.is_date && !icaltime_is_utc(time) && !time.zone)
            countName(unknown, name);
    }
}

void readItem(icalcomponent* component, CalendarItem& item, CalendarReading& reading) {
    countUnreadable(component, reading.result.unreadable);
    countUnknownZones(component, reading.result.unknownZones);
    icaltimetype endTime = icalcomponent_get_dtend(component);
    if (!isRealTime(endTime)) {
        countName(reading.result.unreadable, "DTEND");
        endTime = icaltime_null_time();
    }
    const auto start = localTime(icalcomponent_get_dtstart(component), reading.zones);
    if (start) {
        item.startDate = start->date;
        item.startTime = start->time;
    }
    if (start && item.kind == CalendarItem::Kind::Event) {
        const auto end = localTime(endTime, reading.zones);
        if (end && start->time && end->time) {
            if (end->date == start->date) {
                if (*end->time != *start->time)
                    item.endTime = end->time;
            } else if (end->date > start->date) {
                item.endDate = end->date;
                item.endTime = end->time;
            }
        } else if (end && !start->time && !end->time && end->date > start->date.addDays(1)) {
            item.endDate = end->date.addDays(-1); // an all-day DTEND is the day after the last
        }
    }
    for (icalproperty* property = icalcomponent_get_first_property(component, ICAL_ANY_PROPERTY); property;
         property = icalcomponent_get_next_property(component, ICAL_ANY_PROPERTY)) {
        switch (icalproperty_isa(property)) {
        case ICAL_UID_PROPERTY:
            item.uid = text(icalproperty_get_uid(property));
            break;
        case ICAL_SUMMARY_PROPERTY:
            item.summary = exactText(property, text(icalproperty_get_summary(property)));
            break;
        case ICAL_LOCATION_PROPERTY:
            item.location = exactText(property, text(icalproperty_get_location(property)));
            break;
        case ICAL_DESCRIPTION_PROPERTY:
            item.descriptions.push_back(exactText(property, text(icalproperty_get_description(property))));
            break;
        case ICAL_ATTENDEE_PROPERTY: {
            std::string name;
            if (icalparameter* cn = icalproperty_get_first_parameter(property, ICAL_CN_PARAMETER))
                name = exactText(property, text(icalparameter_get_cn(cn)));
            if (isBlank(name)) {
                name = text(icalproperty_get_attendee(property));
                if (lowerAscii(name.substr(0, 7)) == "mailto:")
                    name = name.substr(7);
            }
            if (!isBlank(name))
                item.attendees.push_back(name);
            break;
        }
        case ICAL_CATEGORIES_PROPERTY:
            item.categories.push_back(trim(text(icalproperty_get_categories(property))));
            if (const std::string own = exactText(property, xParameter(property, "X-KESTROVA-TEXT"));
                !own.empty())
                item.categoriesText = own;
            break;
        case ICAL_URL_PROPERTY:
            item.url = text(icalproperty_get_url(property));
            break;
        case ICAL_RRULE_PROPERTY:
            item.recurrence = text(icalproperty_get_value_as_string(property));
            break;
        case ICAL_COMMENT_PROPERTY:
            if (!xParameter(property, kWithWhoParameter).empty())
                item.attendees.push_back(exactText(property, text(icalproperty_get_comment(property))));
            else
                item.notes.emplace_back("Comment", text(icalproperty_get_comment(property)));
            break;
        case ICAL_CONTACT_PROPERTY:
            item.notes.emplace_back("Contact", text(icalproperty_get_contact(property)));
            break;
        case ICAL_X_PROPERTY: {
            const char* name = icalproperty_get_x_name(property);
            if (name && store::equalsIgnoringCase(name, kLocationProperty) && item.location.empty())
                item.location = exactText(property, text(icalproperty_get_x(property)));
            else if (name && std::string_view(name).substr(0, 11) == "X-KESTROVA-")
                item.extensions.push_back({name, xParameter(property, "X-KESTROVA-CAPTION"),
                                           exactText(property, text(icalproperty_get_x(property)))});
            break; // other programs' own properties hold their own bookkeeping
        }
        case ICAL_DTSTART_PROPERTY:
        case ICAL_DTEND_PROPERTY:
        case ICAL_DURATION_PROPERTY:
        case ICAL_DTSTAMP_PROPERTY:
        case ICAL_CREATED_PROPERTY:
        case ICAL_LASTMODIFIED_PROPERTY:
        case ICAL_SEQUENCE_PROPERTY:
        case ICAL_TRANSP_PROPERTY:
        case ICAL_CLASS_PROPERTY:
        case ICAL_STATUS_PROPERTY:
        case ICAL_PRIORITY_PROPERTY:
        case ICAL_XLICERROR_PROPERTY: // counted above
            break;                    // read above, or bookkeeping of the calendar program
        default:
            item.ignored.push_back(icalproperty_get_property_name(property));
        }
    }
    for (icalcomponent* inner = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); inner;
         inner = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT))
        item.ignored.push_back(partName(inner));
}

void countSkipped(std::vector<SkippedItems>& skipped, const std::string& what, const std::string& reason) {
    for (SkippedItems& entry : skipped)
        if (entry.what == what && entry.reason == reason) {
            ++entry.count;
            return;
        }
    skipped.push_back({what, reason, 1});
}

// Reads one part that stands directly inside a calendar: an event or a journal entry goes to the sink,
// anything else is counted.
void readPart(icalcomponent* component, CalendarReading& reading, int part = -1) {
    CalendarRead& result = reading.result;
    switch (icalcomponent_isa(component)) {
    case ICAL_VEVENT_COMPONENT:
    case ICAL_VJOURNAL_COMPONENT: {
        const bool event = icalcomponent_isa(component) == ICAL_VEVENT_COMPONENT;
        if (!startReadable(component)) {
            countSkipped(result.skipped, event ? "event" : "journal entry", "the start date cannot be read");
            break;
        }
        CalendarItem item;
        item.kind = event ? CalendarItem::Kind::Event : CalendarItem::Kind::Journal;
        item.part = part;
        item.instance = icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY) != nullptr;
        readItem(component, item, reading);
        reading.sink(item, result.writtenByOrganizer);
        break;
    }
    case ICAL_VTIMEZONE_COMPONENT:
        countUnreadable(component, result.unreadable);
        break; // read through the times that name it
    case ICAL_VTODO_COMPONENT:
        countSkipped(result.skipped, "to-do", "the organizer keeps no to-do list");
        break;
    case ICAL_VFREEBUSY_COMPONENT:
        countSkipped(result.skipped, "free/busy time (VFREEBUSY)", "the organizer keeps no free/busy times");
        break;
    default:
        countSkipped(result.skipped, "other calendar part",
                     "the organizer keeps only events and journal entries");
    }
}

// A calendar's own lines and its time zones, read by libical before any of its entries, and a place
// inside it where each entry is put while it is read, so that its times find the calendar's zones.
struct Frame {
    Component calendar;
    icalcomponent* entryPlace = nullptr; // owned by calendar; made once the frame itself is read
};

// What the frame says of the calendar, before any of its entries: the faults of its own properties and of
// its time zones (and anything else libical put there).
void readFrame(Frame& frame, CalendarReading& reading) {
    countUnreadableProperties(frame.calendar.get(), reading.result.unreadable);
    for (icalcomponent* component =
             icalcomponent_get_first_component(frame.calendar.get(), ICAL_ANY_COMPONENT);
         component; component = icalcomponent_get_next_component(frame.calendar.get(), ICAL_ANY_COMPONENT))
        readPart(component, reading);
    frame.entryPlace = icalcomponent_new(ICAL_XROOT_COMPONENT);
    icalcomponent_add_component(frame.calendar.get(), frame.entryPlace);
}

// An entry put into its frame while it is read; taken out again however the reading ends.
class EntryInFrame {
public:
    EntryInFrame(icalcomponent* place, icalcomponent* entry) : place_(place), entry_(entry) {
        icalcomponent_add_component(place_, entry_);
    }
    ~EntryInFrame() { icalcomponent_remove_component(place_, entry_); }
    EntryInFrame(const EntryInFrame&) = delete;
    EntryInFrame& operator=(const EntryInFrame&) = delete;

private:
    icalcomponent* place_;
    icalcomponent* entry_;
};

icaltimetype dayTime(const QDate& date) {
    icaltimetype time = icaltime_null_time();
    time.year = date.year();
    time.month = date.month();
    time.day = date.day();
    time.is_date = 1;
    return time;
}

icaltimetype clockTime(const QDate& date, const QTime& clock) {
    icaltimetype time = dayTime(date);
    time.is_date = 0;
    time.hour = clock.hour();
    time.minute = clock.minute();
    time.second = clock.second();
    return time;
}

void addText(icalcomponent* component, icalproperty* (*make)(const char*), const std::string& value) {
    if (value.empty())
        return;
    icalproperty* property = make(value.c_str());
    keepEdgeBlanks(property, value);
    icalcomponent_add_property(component, property);
}

} // namespace

const CalendarItem::Extension* CalendarItem::extension(std::string_view name) const {
    for (const Extension& entry : extensions)
        if (store::equalsIgnoringCase(entry.name, name))
            return &entry;
    return nullptr;
}

CalendarRead forEachCalendarItem(std::string_view input, const std::stop_token& stop,
                                 const CalendarItemSink& sink) {
    CalendarRead result;
    const auto failed = [](std::string problem) {
        CalendarRead failure;
        failure.problem = std::move(problem);
        return failure;
    };
    input = input.substr(0, input.find('\0')); // libical reads text up to a NUL, as C does
    CalendarOutline outline = outlineCalendar(input, result.unreadable, stop);
    if (!outline.problem.empty())
        return failed(outline.problem);
    icalerror_set_errors_are_fatal(0);
    tzset(); // the local zone as it is now, for every time of this calendar (localTime)

    // Every calendar's frame first: a time zone may stand after the entries that name it, and whether the
    // organizer wrote the file is known before the first entry.
    std::vector<Frame> frames;
    frames.reserve(outline.frames.size());
    for (std::string& frameText : outline.frames) {
        Component calendar = parsed(frameText, stop);
        std::string().swap(frameText);
        if (stop.stop_requested())
            return failed(kReadingCancelled);
        if (!calendar)
            return failed("libical cannot read it as a calendar");
        if (icalcomponent_isa(calendar.get()) == ICAL_VCALENDAR_COMPONENT)
            if (icalproperty* productId =
                    icalcomponent_get_first_property(calendar.get(), ICAL_PRODID_PROPERTY))
                if (text(icalproperty_get_prodid(productId)) == kCalendarProductId)
                    result.writtenByOrganizer = true;
        frames.push_back({std::move(calendar), nullptr});
    }

    CalendarReading reading{result, ZoneCheck(stop), stop, sink};
    std::size_t framesRead = 0;
    // A calendar libical does not take for one gives no entries.
    const auto isCalendar = [&frames](std::size_t calendar) {
        return icalcomponent_isa(frames[calendar].calendar.get()) == ICAL_VCALENDAR_COMPONENT;
    };
    const auto readFramesUpTo = [&](std::size_t last) {
        for (; framesRead <= last && framesRead < frames.size(); ++framesRead)
            if (isCalendar(framesRead))
                readFrame(frames[framesRead], reading);
    };
    // One entry at a time: libical holds only its parts while it is read and mapped.
    forEachCalendarPart(input, stop, [&](std::size_t calendar, std::string_view partText) {
        readFramesUpTo(calendar);
        const int part = reading.parts++;
        if (!isCalendar(calendar))
            return;
        const Component entry = parsed(partText, stop);
        if (!entry || stop.stop_requested())
            return;
        const EntryInFrame placed(frames[calendar].entryPlace, entry.get());
        readPart(entry.get(), reading, part);
    });
    readFramesUpTo(frames.size());
    if (stop.stop_requested())
        return failed(kReadingCancelled);
    result.unusableZones = reading.zones.unusable();
    return result;
}

CalendarRead readCalendar(std::string_view text, const std::stop_token& stop) {
    std::vector<CalendarItem> items;
    CalendarRead read =
        forEachCalendarItem(text, stop, [&items](const CalendarItem& item, bool) { items.push_back(item); });
    if (read.problem.empty())
        read.items = std::move(items);
    return read;
}

namespace {

icalcomponent* partOf(icalcomponent* root, int part) {
    std::vector<icalcomponent*> calendars;
    if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT)
        calendars.push_back(root);
    else
        for (icalcomponent* calendar = icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT);
             calendar; calendar = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT))
            calendars.push_back(calendar);
    int index = 0;
    for (icalcomponent* calendar : calendars)
        for (icalcomponent* component = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT);
             component; component = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT))
            if (icalcomponent_isa(component) != ICAL_VTIMEZONE_COMPONENT && index++ == part)
                return component; // numbered as the reading numbers entries: time zones not counted
    return nullptr;
}

// A local time of this computer as the same moment on the clock of a zone (a UTC time for UTC, else a time
// without a zone of its own, to be written with the zone's TZID).
icaltimetype inZone(const icaltimetype& local, icaltimezone* zone) {
    struct tm clock {};
    clock.tm_year = local.year - 1900;
    clock.tm_mon = local.month - 1;
    clock.tm_mday = local.day;
    clock.tm_hour = local.hour;
    clock.tm_min = local.minute;
    clock.tm_sec = local.second;
    clock.tm_isdst = -1;
    const time_t seconds = mktime(&clock);
    struct tm utc {};
    gmtime_r(&seconds, &utc);
    icaltimetype time = icaltime_null_time();
    time.year = utc.tm_year + 1900;
    time.month = utc.tm_mon + 1;
    time.day = utc.tm_mday;
    time.hour = utc.tm_hour;
    time.minute = utc.tm_min;
    time.second = utc.tm_sec;
    icaltimezone* utcZone = icaltimezone_get_utc_timezone();
    time.zone = utcZone;
    if (zone == utcZone)
        return time;
    icaltimezone_convert_time(&time, utcZone, zone);
    time.zone = nullptr;
    return time;
}

} // namespace

std::string inZoneOfStart(std::string_view calendar, int part, std::string_view lines) {
    icalerror_set_errors_are_fatal(0);
    tzset();
    const std::stop_token never;
    const Component root = parsed(calendar, never);
    icalcomponent* component = root ? partOf(root.get(), part) : nullptr;
    icalproperty* start =
        component ? icalcomponent_get_first_property(component, ICAL_DTSTART_PROPERTY) : nullptr;
    if (!start)
        return std::string(lines);
    const icaltimetype startTime = icalcomponent_get_dtstart(component);
    icaltimezone* zone = icaltime_is_utc(startTime) ? icaltimezone_get_utc_timezone()
                                                    : const_cast<icaltimezone*>(startTime.zone);
    icalparameter* zoneName = icalproperty_get_first_parameter(start, ICAL_TZID_PARAMETER);
    ZoneCheck zones(never);
    if (startTime.is_date || !zone || !zones.usable(zone) || (!icaltime_is_utc(startTime) && !zoneName))
        return std::string(lines);
    const std::string tzid = zoneName ? icalparameter_get_tzid(zoneName) : "";
    std::string result;
    for (std::size_t begin = 0; begin < lines.size();) {
        std::size_t end = lines.find("\r\n", begin);
        while (end != std::string_view::npos && end + 2 < lines.size() &&
               (lines[end + 2] == ' ' || lines[end + 2] == '\t'))
            end = lines.find("\r\n", end + 2);
        end = end == std::string_view::npos ? lines.size() : end + 2;
        const std::string line(lines.substr(begin, end - begin));
        begin = end;
        icalproperty* property = icalproperty_new_from_string(line.c_str());
        const icalproperty_kind kind = property ? icalproperty_isa(property) : ICAL_NO_PROPERTY;
        if (kind != ICAL_DTSTART_PROPERTY && kind != ICAL_DTEND_PROPERTY) {
            if (property)
                icalproperty_free(property);
            result += line;
            continue;
        }
        const icaltimetype local = kind == ICAL_DTSTART_PROPERTY ? icalproperty_get_dtstart(property)
                                                                 : icalproperty_get_dtend(property);
        icalproperty_free(property);
        if (local.is_date || icaltime_is_utc(local) || !isRealTime(local)) {
            result += line;
            continue;
        }
        const icaltimetype zoned = inZone(local, zone);
        icalproperty* written =
            kind == ICAL_DTSTART_PROPERTY ? icalproperty_new_dtstart(zoned) : icalproperty_new_dtend(zoned);
        if (!icaltime_is_utc(zoned))
            icalproperty_add_parameter(written, icalparameter_new_tzid(tzid.c_str()));
        char* text = icalproperty_as_ical_string_r(written);
        result += text ? text : line.c_str();
        icalmemory_free_buffer(text);
        icalproperty_free(written);
    }
    return result;
}

std::string writeCalendar(const std::vector<CalendarItem>& items) {
    icalerror_set_errors_are_fatal(0);
    Component calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(),
                               icalproperty_new_prodid(std::string(kCalendarProductId).c_str()));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    const icaltimetype now = icaltime_current_time_with_zone(icaltimezone_get_utc_timezone());
    for (const CalendarItem& item : items) {
        icalcomponent* component = item.kind == CalendarItem::Kind::Event ? icalcomponent_new_vevent()
                                                                          : icalcomponent_new_vjournal();
        icalcomponent_add_property(component, icalproperty_new_uid(item.uid.c_str()));
        icalcomponent_add_property(component, icalproperty_new_dtstamp(now));
        if (item.startDate) {
            if (item.startTime) {
                icalcomponent_add_property(
                    component, icalproperty_new_dtstart(clockTime(*item.startDate, *item.startTime)));
                if (item.endTime)
                    icalcomponent_add_property(
                        component, icalproperty_new_dtend(
                                       clockTime(item.endDate.value_or(*item.startDate), *item.endTime)));
            } else {
                icalcomponent_add_property(component, icalproperty_new_dtstart(dayTime(*item.startDate)));
                if (item.kind == CalendarItem::Kind::Event)
                    icalcomponent_add_property(
                        component,
                        icalproperty_new_dtend(dayTime(item.endDate.value_or(*item.startDate).addDays(1))));
            }
        }
        addText(component, icalproperty_new_summary, item.summary);
        if (item.kind == CalendarItem::Kind::Event) {
            addText(component, icalproperty_new_location, item.location);
        } else if (!item.location.empty()) {
            // A journal entry has no place in iCalendar; an appointment written as one keeps its own.
            icalproperty* location = icalproperty_new_x(item.location.c_str());
            icalproperty_set_x_name(location, kLocationProperty);
            keepEdgeBlanks(location, item.location);
            icalcomponent_add_property(component, location);
        }
        for (const std::string& description : item.descriptions)
            addText(component, icalproperty_new_description, description);
        for (const std::string& attendee : item.attendees)
            icalcomponent_add_property(component, icalproperty_new_attendee(("mailto:" + attendee).c_str()));
        if (!item.withWho.empty()) {
            icalproperty* property = icalproperty_new_comment(item.withWho.c_str());
            icalparameter* marker = icalparameter_new_x("TRUE");
            icalparameter_set_xname(marker, kWithWhoParameter);
            icalproperty_add_parameter(property, marker);
            keepEdgeBlanks(property, item.withWho);
            icalcomponent_add_property(component, property);
        }
        for (const std::string& category : item.categories) {
            // Commas part categories: each goes out as a property of its own, and the text as the organizer
            // keeps it rides along on the first.
            bool first = true;
            for (const std::string& part : commaParts(category)) {
                icalproperty* property = icalproperty_new_categories(part.c_str());
                if (first) {
                    icalparameter* own = icalparameter_new_x(category.c_str());
                    icalparameter_set_xname(own, "X-KESTROVA-TEXT");
                    icalproperty_add_parameter(property, own);
                    keepEdgeBlanks(property, category);
                    first = false;
                }
                icalcomponent_add_property(component, property);
            }
        }
        addText(component, icalproperty_new_url, item.url);
        for (const CalendarItem::Extension& extension : item.extensions) {
            if (extension.value.empty())
                continue;
            icalproperty* property = icalproperty_new_x(extension.value.c_str());
            icalproperty_set_x_name(property, extension.name.c_str());
            keepEdgeBlanks(property, extension.value);
            if (!extension.caption.empty()) {
                icalparameter* caption = icalparameter_new_x(extension.caption.c_str());
                icalparameter_set_xname(caption, "X-KESTROVA-CAPTION");
                icalproperty_add_parameter(property, caption);
            }
            icalcomponent_add_property(component, property);
        }
        icalcomponent_add_component(calendar.get(), component);
    }
    char* written = icalcomponent_as_ical_string_r(calendar.get());
    std::string result = withExtensionValuesEscaped(written ? written : "");
    icalmemory_free_buffer(written);
    return result;
}

} // namespace formats
