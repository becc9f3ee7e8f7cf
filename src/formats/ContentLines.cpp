/*
 * Cuts calendar text into unfolded property lines, then finds the components standing directly
 * inside a calendar. Each line keeps its range in the original text, folds and line ends included,
 * beside its joined form. The second step works on the first one's result alone, pairing BEGIN and
 * END by the depth stored there.
 */
#include "formats/ContentLines.h"

#include "formats/Text.h"
#include "store/Schema.h"

namespace formats {
namespace {

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return result;
}

} // namespace

// A colon inside double quotes does not count: ATTENDEE;CN="a:b":mailto:x gives 17, not 14.
// Without an unquoted colon the result is npos.
std::size_t valueColon(std::string_view line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            return i;
    }
    return std::string_view::npos;
}

std::vector<ContentLine> contentLines(std::string_view text) {
    std::vector<ContentLine> lines;
    int depth = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        ContentLine line;
        line.begin = start;
        // A physical line at a time; one that begins with a blank or a tab continues the one before.
        do {
            std::size_t end = text.find_first_of("\r\n", start);
            if (end == std::string_view::npos)
                end = text.size();
            const std::string_view physical = text.substr(start, end - start);
            // A continuation loses just its first character, the fold mark; further blanks belong
            // to the value.
            line.unfolded.append(start == line.begin ? physical : physical.substr(1));
            // CR LF must go as one line end, or the LF left over would hide a fold that follows.
            if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
                ++end;
            start = std::min(end + 1, text.size());
        } while (start < text.size() && (text[start] == ' ' || text[start] == '\t'));
        line.end = start;
        if (isBlank(line.unfolded))
            continue; // a blank line belongs to no property; the text around it keeps it
        const std::size_t colon = valueColon(line.unfolded);
        // Without a colon the whole line is the head.
        const std::string_view head = std::string_view(line.unfolded).substr(0, colon);
        line.name = upper(trim(head.substr(0, head.find(';'))));
        if (colon != std::string::npos && (line.name == "BEGIN" || line.name == "END"))
            line.value = upper(trim(std::string_view(line.unfolded).substr(colon + 1)));
        // END lowers the depth before it is stored and BEGIN raises it after, so a pair shares one
        // depth: VCALENDAR 0, VEVENT 1, its properties 2.
        if (line.name == "END" && depth > 0)
            --depth;
        line.depth = depth;
        if (line.name == "BEGIN")
            ++depth;
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<CalendarPart> calendarParts(const std::vector<ContentLine>& lines) {
    std::vector<CalendarPart> parts;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].name != "BEGIN" || lines[i].depth != 1)
            continue;
        // endLine stays at the BEGIN when no END at depth 1 follows.
        CalendarPart part{i, i, lines[i].value};
        for (std::size_t j = i + 1; j < lines.size(); ++j)
            if (lines[j].name == "END" && lines[j].depth == 1) {
                part.endLine = j;
                break;
            }
        parts.push_back(part);
        i = part.endLine;
    }
    return parts;
}

} // namespace formats
