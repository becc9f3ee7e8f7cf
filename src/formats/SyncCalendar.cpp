// A calendar object resource on a server, read and written one at a time.
#include "formats/CalendarModules.h"
#include "formats/ContentLines.h"
#include "formats/CustomFields.h"
#include "formats/ICalendar.h"
#include "formats/SyncParts.h"
#include "formats/Text.h"

#include <algorithm>
#include <array>

namespace formats {
namespace {

// The item a calendar object stands for: its event or journal entry, and of a repeating event with
// instances of its own the event itself.
const CalendarItem* mainItem(const CalendarRead& read) {
    for (const CalendarItem& item : read.items)
        if (!item.instance)
            return &item;
    return read.items.empty() ? nullptr : &read.items.front();
}

std::vector<std::string> syncRecord(const CalendarItem& item, bool ours, const Captions& captions) {
    ImportSummary unused;
    ImportContext context(captions, unused, {}, ReadPurpose::Sync);
    return moduleRecordOfCalendarItem(item, ours, context);
}

// The properties of an event or journal entry that give the fields of a record, by the fields they give.
enum class Slot { None, When, Title, Place, People, Notes, Custom };
constexpr std::array kSlots{Slot::When, Slot::Title, Slot::Place, Slot::People, Slot::Notes, Slot::Custom};

// What decides which properties give the module's custom field: its caption.
struct SlotRules {
    store::Table table;
    std::string caption;
    CommonProperty common;
};

SlotRules slotRules(store::Table table, const Captions& captions) {
    const store::Caption which =
        table == store::Table::Planner ? store::Caption::Calendar : store::Caption::Journal;
    const std::string caption = trim(captions[static_cast<int>(which)]);
    return {table, caption, commonPropertyOfCaption(table, caption)};
}

// The first value of a parameter of a content line; empty when it has none.
std::string parameterOf(const std::string& line, std::string_view name) {
    bool quoted = false;
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (!quoted && (line[i] == ';' || line[i] == ':')) {
            pieces.push_back(std::string_view(line).substr(start, i - start));
            start = i + 1;
            if (line[i] == ':')
                break;
        }
    }
    for (std::size_t p = 1; p < pieces.size(); ++p) {
        const std::size_t equals = pieces[p].find('=');
        if (equals == std::string_view::npos ||
            !store::equalsIgnoringCase(trim(pieces[p].substr(0, equals)), name))
            continue;
        std::string value = trim(pieces[p].substr(equals + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return {};
}

Slot slotOf(const ContentLine& line, const SlotRules& rules) {
    const std::string& name = line.name;
    for (const char* when :
         {"DTSTART", "DTEND", "DURATION", "X-KESTROVA-DATE", "X-KESTROVA-TIME", "X-KESTROVA-MODULE"})
        if (name == when)
            return Slot::When;
    if (name == "DESCRIPTION")
        return Slot::Notes;
    const bool planner = rules.table == store::Table::Planner;
    if (planner && name == "SUMMARY")
        return Slot::Title;
    if (planner && (name == "LOCATION" || name == "X-KESTROVA-LOCATION"))
        return Slot::Place;
    if (planner && (name == "ATTENDEE" ||
                    (name == "COMMENT" && !parameterOf(line.unfolded, "X-KESTROVA-WITHWHO").empty())))
        return Slot::People;
    if ((name == "SUMMARY" && rules.common == CommonProperty::Summary) ||
        (name == "CATEGORIES" && rules.common == CommonProperty::Categories) ||
        (name == "URL" && rules.common == CommonProperty::WebPage))
        return Slot::Custom;
    if (name == kCustomProperty &&
        store::equalsIgnoringCase(trim(parameterOf(line.unfolded, kCaptionParameter)), rules.caption))
        return Slot::Custom;
    return Slot::None;
}

// One event or journal entry of a calendar text, with its own property lines (not those of its alarms).
struct PartLines {
    std::string text;
    std::vector<ContentLine> lines;
    CalendarPart part;
    std::vector<std::size_t> own;   // places in lines
    std::vector<std::size_t> inner; // the lines of the parts inside it, BEGIN and END included

    std::string_view raw(std::size_t line) const {
        return std::string_view(text).substr(lines[line].begin, lines[line].end - lines[line].begin);
    }
};

// The parts of the calendars other than time zones, in order: the reading numbers entries among these.
std::vector<CalendarPart> entryParts(const std::vector<ContentLine>& lines) {
    std::vector<CalendarPart> parts = calendarParts(lines);
    std::erase_if(parts, [](const CalendarPart& part) { return part.name == "VTIMEZONE"; });
    return parts;
}

std::optional<PartLines> partLines(std::string text, std::size_t index) {
    PartLines result{std::move(text), {}, {}, {}, {}};
    result.lines = contentLines(result.text);
    const std::vector<CalendarPart> parts = entryParts(result.lines);
    if (index >= parts.size() || (parts[index].name != "VEVENT" && parts[index].name != "VJOURNAL"))
        return std::nullopt;
    result.part = parts[index];
    for (std::size_t i = result.part.beginLine + 1; i < result.part.endLine; ++i) {
        const ContentLine& line = result.lines[i];
        if (line.depth == 2 && line.name != "BEGIN" && line.name != "END")
            result.own.push_back(i);
        else
            result.inner.push_back(i);
    }
    return result;
}

// The one event or journal entry the export writes for a record.
std::optional<PartLines> exported(store::Table table, const std::vector<std::string>& record,
                                  const std::string& uid, const Captions& captions) {
    ExportSummary unused;
    std::string text = writeCalendar(moduleRecordsToCalendar(table, {record}, {1}, {uid}, captions, unused));
    const std::vector<CalendarPart> parts = entryParts(contentLines(text));
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i].name == "VEVENT" || parts[i].name == "VJOURNAL")
            return partLines(std::move(text), i);
    return std::nullopt;
}

std::vector<std::string> slotTexts(const PartLines& part, Slot slot, const SlotRules& rules) {
    std::vector<std::string> texts;
    for (std::size_t i : part.own)
        if (slotOf(part.lines[i], rules) == slot)
            texts.push_back(part.lines[i].unfolded);
    return texts;
}

std::string slotLines(const PartLines& part, Slot slot, const SlotRules& rules) {
    std::string lines;
    for (std::size_t i : part.own)
        if (slotOf(part.lines[i], rules) == slot)
            lines += part.raw(i);
    return lines;
}

struct Edit {
    std::size_t begin;
    std::size_t end;
    std::string text;
};

std::string edited(const std::string& text, std::vector<Edit> edits) {
    std::stable_sort(edits.begin(), edits.end(),
                     [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
    std::string result;
    std::size_t kept = 0;
    for (const Edit& edit : edits) {
        result.append(text, kept, edit.begin - kept);
        result += edit.text;
        kept = edit.end;
    }
    result.append(text, kept);
    return result;
}

// Whether a property the organizer does not map may stay when an entry becomes a part of another kind: a
// journal entry has no transparency, place, priority or resources, and the two kinds name their states
// differently (only a cancelled one is cancelled in both).
bool fitsKind(const ContentLine& line, std::string_view kind) {
    if (line.name == "STATUS") {
        const std::size_t colon = line.unfolded.find(':');
        return colon != std::string::npos &&
               store::equalsIgnoringCase(trim(line.unfolded.substr(colon + 1)), "CANCELLED");
    }
    if (kind == "VJOURNAL")
        for (const char* eventOnly : {"TRANSP", "GEO", "PRIORITY", "RESOURCES"})
            if (line.name == eventOnly)
                return false;
    return true;
}

// An appointment that gains or loses a readable date becomes a journal entry or an event again, as the
// export writes it: the part is written anew around what the organizer does not map.
std::string withKindChanged(const PartLines& server, const PartLines& fresh, const SlotRules& rules,
                            std::string_view lineEnd) {
    const std::string& kind = fresh.part.name;
    std::string block = "BEGIN:" + kind + std::string(lineEnd);
    for (std::size_t i : server.own)
        if (slotOf(server.lines[i], rules) == Slot::None && fitsKind(server.lines[i], kind))
            block += server.raw(i);
    for (std::size_t i : fresh.own)
        if (slotOf(fresh.lines[i], rules) != Slot::None)
            block += withLineEnds(fresh.raw(i), lineEnd);
    // Alarms go with events only.
    if (kind == "VEVENT")
        for (std::size_t i : server.inner)
            block += server.raw(i);
    block += "END:" + kind + std::string(lineEnd);
    return edited(server.text, {{server.lines[server.part.beginLine].begin,
                                 server.lines[server.part.endLine].end, std::move(block)}});
}

} // namespace

ItemRead readCalendarItem(const std::string& text, const Captions& captions) {
    const CalendarRead read = readCalendar(text);
    if (!read.problem.empty())
        return {std::nullopt, {}, {}, read.problem};
    const CalendarItem* item = mainItem(read);
    if (!item)
        return {};
    ItemRead result{std::nullopt, syncRecord(*item, read.writtenByOrganizer, captions), item->uid, {}};
    if (!result.record.empty())
        result.table = moduleOfCalendarItem(*item);
    return result;
}

std::string rewrittenCalendar(store::Table table, const std::vector<std::string>& record,
                              const std::string& uid, const Captions& captions,
                              const std::string& serverText) {
    const CalendarRead read = readCalendar(serverText);
    const CalendarItem* item = read.problem.empty() ? mainItem(read) : nullptr;
    if (!item || moduleOfCalendarItem(*item) != table)
        return {};
    const std::vector<std::string> old = syncRecord(*item, read.writtenByOrganizer, captions);
    if (old.empty())
        return {};
    const std::optional<PartLines> server = partLines(serverText, static_cast<std::size_t>(item->part));
    const std::string itemUid = uid.empty() ? item->uid : uid;
    const std::optional<PartLines> before = exported(table, old, itemUid, captions);
    const std::optional<PartLines> after = exported(table, record, itemUid, captions);
    if (!server || !before || !after)
        return {};
    const SlotRules rules = slotRules(table, captions);
    const std::string_view lineEnd = lineEndOf(serverText);
    if (after->part.name != server->part.name)
        return withKindChanged(*server, *after, rules, lineEnd);

    // New properties go where the first part inside the entry (an alarm) begins, or before its end.
    const std::size_t anchor =
        server->lines[server->inner.empty() ? server->part.endLine : server->inner.front()].begin;
    std::vector<Edit> edits;
    for (Slot slot : kSlots) {
        if (slotTexts(*before, slot, rules) == slotTexts(*after, slot, rules))
            continue;
        std::string lines = slotLines(*after, slot, rules);
        if (slot == Slot::When)
            lines = inZoneOfStart(serverText, item->part, lines);
        lines = withLineEnds(lines, lineEnd);
        bool placed = false;
        for (std::size_t i : server->own) {
            if (slotOf(server->lines[i], rules) != slot)
                continue;
            edits.push_back({server->lines[i].begin, server->lines[i].end, placed ? std::string() : lines});
            placed = true;
        }
        if (!placed)
            edits.push_back({anchor, anchor, std::move(lines)});
    }
    return edited(serverText, std::move(edits));
}

} // namespace formats
