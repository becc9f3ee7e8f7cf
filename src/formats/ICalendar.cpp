#include "formats/ICalendar.h"

#include "formats/Text.h"
#include "store/Schema.h"

#include <QDateTime>
#include <libical/ical.h>
#include <memory>

namespace formats {
namespace {

std::string atLine(int line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

// Checks the lines' shape before libical reads them, so a fault is told with its line: every line is a
// property with ":", every BEGIN has its END, and nothing stands outside the calendars.
std::string structureProblem(std::string_view text) {
    struct Open {
        std::string name;
        int line;
    };
    std::vector<Open> open;
    std::size_t start = 0;
    int number = 0;
    bool any = false;
    std::string logical;
    int logicalLine = 0;
    auto check = [&]() -> std::string {
        if (isBlank(logical))
            return {};
        const std::size_t colon = logical.find(':');
        if (colon == std::string::npos)
            return atLine(logicalLine,
                          quotedPiece(trim(logical)) + " is not a property line (a name, \":\" and a value)");
        std::string name = logical.substr(0, std::min(colon, logical.find(';')));
        name = trim(name);
        const std::string value = trim(std::string_view(logical).substr(colon + 1));
        if (open.empty() &&
            !(store::equalsIgnoringCase(name, "BEGIN") && store::equalsIgnoringCase(value, "VCALENDAR")))
            return atLine(logicalLine,
                          "expected \"BEGIN:VCALENDAR\" but found " + quotedPiece(trim(logical)));
        if (store::equalsIgnoringCase(name, "BEGIN")) {
            open.push_back({value, logicalLine});
            any = true;
        } else if (store::equalsIgnoringCase(name, "END")) {
            if (!store::equalsIgnoringCase(open.back().name, value))
                return atLine(logicalLine, "\"END:" + value +
                                               "\" does not close \"BEGIN:" + open.back().name +
                                               "\" of line " + std::to_string(open.back().line));
            open.pop_back();
        }
        return {};
    };
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        ++number;
        if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            logical.append(line.substr(1));
        } else {
            if (std::string problem = check(); !problem.empty())
                return problem;
            logical.assign(line);
            logicalLine = number;
        }
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    if (std::string problem = check(); !problem.empty())
        return problem;
    if (!open.empty())
        return atLine(open.front().line, "the " + open.front().name +
                                             " that begins here has no END (the file may be cut short)");
    if (!any)
        return "it holds no calendar";
    return {};
}

struct ComponentDeleter {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

std::string text(const char* value) {
    return value ? unixLineBreaks(value) : std::string();
}

// A start or end as the local clock shows it; a day alone has no time.
struct LocalTime {
    QDate date;
    std::optional<QTime> time;
};

std::optional<LocalTime> localTime(const icaltimetype& time) {
    if (icaltime_is_null_time(time))
        return std::nullopt;
    if (time.is_date)
        return LocalTime{QDate(time.year, time.month, time.day), std::nullopt};
    const icaltimezone* zone = time.zone;
    if (icaltime_is_utc(time))
        zone = icaltimezone_get_utc_timezone();
    if (!zone)
        return LocalTime{QDate(time.year, time.month, time.day), QTime(time.hour, time.minute, time.second)};
    const time_t seconds = icaltime_as_timet_with_zone(time, zone);
    const QDateTime local = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(seconds));
    return LocalTime{local.date(), local.time()};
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

void readItem(icalcomponent* component, CalendarItem& item) {
    for (const icaltimetype& time :
         {icalcomponent_get_dtstart(component), icalcomponent_get_dtend(component)})
        if (!isRealTime(time)) {
            item.fault = std::string("its start or end \"") + icaltime_as_ical_string(time) +
                         "\" is not a real day and time";
            return;
        }
    const auto start = localTime(icalcomponent_get_dtstart(component));
    if (start) {
        item.startDate = start->date;
        item.startTime = start->time;
    }
    if (start && item.kind == CalendarItem::Kind::Event) {
        const auto end = localTime(icalcomponent_get_dtend(component));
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
            if (name && std::string_view(name).substr(0, 11) == "X-KESTROVA-")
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
        case ICAL_XLICERROR_PROPERTY: // an empty property, or another program's own (see libicalProblem)
            break;                    // read above, or bookkeeping of the calendar program
        default:
            item.ignored.push_back(icalproperty_get_property_name(property));
        }
    }
    for (icalcomponent* inner = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); inner;
         inner = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT))
        item.ignored.push_back(icalcomponent_kind_to_string(icalcomponent_isa(inner)));
}

// A value libical could not read leaves an X-LIC-ERROR in its place; one on a property of another
// program's own (X-...) loses nothing the organizer keeps.
std::string libicalProblem(icalcomponent* component) {
    for (icalproperty* property = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY);
         property; property = icalcomponent_get_next_property(component, ICAL_XLICERROR_PROPERTY)) {
        const std::string message = text(icalproperty_get_xlicerror(property));
        // An empty property holds nothing to lose; another program's own property nothing the organizer
        // keeps.
        if (message.find("No value for") != std::string::npos ||
            message.find("X property") != std::string::npos)
            continue;
        return "a line cannot be read: " + trim(message);
    }
    for (icalcomponent* inner = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); inner;
         inner = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT))
        if (std::string problem = libicalProblem(inner); !problem.empty())
            return problem;
    return {};
}

void countSkipped(std::vector<SkippedItems>& skipped, const std::string& what, const std::string& reason) {
    for (SkippedItems& entry : skipped)
        if (entry.what == what) {
            ++entry.count;
            return;
        }
    skipped.push_back({what, reason, 1});
}

void readCalendarComponent(icalcomponent* calendar, CalendarRead& result) {
    if (icalproperty* productId = icalcomponent_get_first_property(calendar, ICAL_PRODID_PROPERTY))
        if (text(icalproperty_get_prodid(productId)) == kCalendarProductId)
            result.writtenByOrganizer = true;
    for (icalcomponent* component = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT);
         component; component = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
        switch (icalcomponent_isa(component)) {
        case ICAL_VEVENT_COMPONENT:
        case ICAL_VJOURNAL_COMPONENT: {
            CalendarItem item;
            item.kind = icalcomponent_isa(component) == ICAL_VEVENT_COMPONENT ? CalendarItem::Kind::Event
                                                                              : CalendarItem::Kind::Journal;
            readItem(component, item);
            if (!item.fault.empty() && result.problem.empty())
                result.problem =
                    std::string(item.kind == CalendarItem::Kind::Event ? "an event" : "a journal entry") +
                    (item.summary.empty() ? "" : " (\"" + item.summary + "\")") +
                    " cannot be read: " + item.fault;
            result.items.push_back(std::move(item));
            break;
        }
        case ICAL_VTIMEZONE_COMPONENT:
            break; // read through the times that name it
        case ICAL_VTODO_COMPONENT:
            countSkipped(result.skipped, "to-do", "the organizer keeps no to-do list");
            break;
        case ICAL_VFREEBUSY_COMPONENT:
            countSkipped(result.skipped, "free/busy time (VFREEBUSY)",
                         "the organizer keeps no free/busy times");
            break;
        default:
            countSkipped(result.skipped, "other calendar part",
                         "the organizer keeps only events and journal entries");
        }
    }
}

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

CalendarRead readCalendar(std::string_view input) {
    CalendarRead result;
    if (std::string problem = structureProblem(input); !problem.empty()) {
        result.problem = problem;
        return result;
    }
    icalerror_set_errors_are_fatal(0);
    const std::string copy(input); // libical reads a NUL-terminated string
    Component root(icalparser_parse_string(copy.c_str()));
    if (!root) {
        result.problem = "libical cannot read it as a calendar";
        return result;
    }
    if (std::string problem = libicalProblem(root.get()); !problem.empty()) {
        result.problem = problem;
        return result;
    }
    if (icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) {
        readCalendarComponent(root.get(), result);
    } else {
        for (icalcomponent* calendar =
                 icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT);
             calendar; calendar = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT))
            readCalendarComponent(calendar, result);
    }
    if (!result.problem.empty())
        result.items.clear();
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
        addText(component, icalproperty_new_location, item.location);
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
            if (category.empty())
                continue;
            // Commas part categories, so the text as the organizer keeps it rides along.
            icalproperty* property = icalproperty_new_categories(category.c_str());
            icalparameter* own = icalparameter_new_x(category.c_str());
            icalparameter_set_xname(own, "X-KESTROVA-TEXT");
            icalproperty_add_parameter(property, own);
            keepEdgeBlanks(property, category);
            icalcomponent_add_property(component, property);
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
    std::string result = written ? written : "";
    icalmemory_free_buffer(written);
    return result;
}

} // namespace formats
