#include "formats/CalendarOutline.h"

#include "formats/Draft.h"
#include "formats/ICalendar.h"
#include "formats/InputFile.h"
#include "formats/Text.h"
#include "store/Schema.h"

namespace formats {
namespace {

// One line of the text with its folds joined.
struct UnfoldedLine {
    std::string text;
    std::size_t begin = 0; // where its first physical line begins
    std::size_t end = 0;   // past the line end of its last physical line
    int number = 0;        // the number of its first physical line
};

// The lines of a text, folds joined: a line that begins with a blank or a tab goes on with the one before.
// A line ends at an LF, at CRs that run into an LF (CR LF, and CR CR LF as mail leaves a phone's file),
// or at a lone CR.
class UnfoldedLines {
public:
    explicit UnfoldedLines(std::string_view text) : text_(text) {}

    bool next(UnfoldedLine& line, const std::stop_token& stop) {
        if (at_ >= text_.size())
            return false;
        line.begin = at_;
        line.number = number_ + 1;
        line.text.assign(physical());
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t') && !stop.stop_requested())
            line.text.append(physical().substr(1));
        line.end = at_;
        return true;
    }

private:
    // The physical line at at_, without its line end; at_ moves past that.
    std::string_view physical() {
        std::size_t end = text_.find_first_of("\r\n", at_);
        if (end == std::string_view::npos)
            end = text_.size();
        const std::string_view line = text_.substr(at_, end - at_);
        at_ = end;
        if (at_ < text_.size() && text_[at_] == '\r') {
            std::size_t crs = at_;
            while (crs < text_.size() && text_[crs] == '\r')
                ++crs;
            at_ = crs < text_.size() && text_[crs] == '\n' ? crs + 1 : at_ + 1;
        } else if (at_ < text_.size()) {
            ++at_;
        }
        ++number_;
        return line;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int number_ = 0;
};

// A property line's name and value, blanks off; the name is empty when the line holds no ":".
struct Property {
    std::string name;
    std::string value;
    bool begins() const { return store::equalsIgnoringCase(name, "BEGIN"); }
    bool ends() const { return store::equalsIgnoringCase(name, "END"); }
};

Property propertyOf(const std::string& line) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos)
        return {};
    return {trim(std::string_view(line).substr(0, std::min(colon, line.find(';')))),
            trim(std::string_view(line).substr(colon + 1))};
}

std::string atLine(int line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

bool isZone(std::string_view part) {
    return store::equalsIgnoringCase(part, "VTIMEZONE");
}

} // namespace

CalendarOutline outlineCalendar(std::string_view text, std::vector<NamedCount>& outside,
                                const std::stop_token& stop) {
    struct Open {
        std::string name;
        int line;
    };
    std::vector<Open> open;
    CalendarOutline outline;
    const auto failed = [&outline](std::string problem) {
        outline.frames.clear();
        outline.problem = std::move(problem);
        return outline;
    };
    UnfoldedLines lines(text);
    UnfoldedLine line;
    bool inZone = false; // within a time zone, whose lines go into the frame
    std::size_t framesSize = 0;
    while (lines.next(line, stop)) {
        if (stop.stop_requested())
            return failed(kReadingCancelled);
        if (isBlank(line.text))
            continue;
        const Property property = propertyOf(line.text);
        if (line.text.find(':') == std::string::npos)
            return failed(atLine(line.number, quotedPiece(trim(line.text)) +
                                                  " is not a property line (a name, \":\" and a value)"));
        if (open.empty() && !(property.begins() && store::equalsIgnoringCase(property.value, "VCALENDAR"))) {
            // A property line after a calendar's end belongs to no entry: left out, and named.
            if (!outline.frames.empty() && !property.begins() && !property.ends() && !property.name.empty()) {
                countName(outside, cutToLimit(property.name, 40) + " after END:VCALENDAR");
                continue;
            }
            return failed(atLine(line.number,
                                 "expected \"BEGIN:VCALENDAR\" but found " + quotedPiece(trim(line.text))));
        }
        if (property.begins()) {
            open.push_back({property.value, line.number});
            if (open.size() > kDeepestCalendarNesting)
                return failed(atLine(line.number, "the parts of the calendar are nested more than " +
                                                      std::to_string(kDeepestCalendarNesting) +
                                                      " deep here, deeper than any calendar program "
                                                      "writes them"));
            if (open.size() == 1)
                outline.frames.emplace_back();
            else if (open.size() == 2)
                inZone = isZone(property.value);
        }
        // The calendar's own lines and its time zones' lines make its frame.
        if (open.size() == 1 || inZone) {
            outline.frames.back().append(text.substr(line.begin, line.end - line.begin));
            if ((framesSize += line.end - line.begin) > kLargestCalendarFrames)
                return failed(
                    atLine(line.number, "the calendar's own lines and its time zones take more than " +
                                            std::to_string(kLargestCalendarFrames >> 20) +
                                            " MiB here, more than any calendar holds"));
        }
        if (property.ends()) {
            if (!store::equalsIgnoringCase(open.back().name, property.value))
                return failed(atLine(line.number, "\"END:" + property.value +
                                                      "\" does not close \"BEGIN:" + open.back().name +
                                                      "\" of line " + std::to_string(open.back().line)));
            open.pop_back();
            if (open.size() == 1)
                inZone = false;
        }
    }
    if (stop.stop_requested())
        return failed(kReadingCancelled);
    if (!open.empty())
        return failed(
            atLine(open.front().line,
                   "the " + open.front().name + " that begins here has no END (the file may be cut short)"));
    if (outline.frames.empty())
        return failed("it holds no calendar");
    return outline;
}

void forEachCalendarPart(std::string_view text, const std::stop_token& stop,
                         const std::function<void(std::size_t calendar, std::string_view part)>& part) {
    UnfoldedLines lines(text);
    UnfoldedLine line;
    std::size_t depth = 0;
    std::size_t calendars = 0;
    std::size_t partBegin = 0;
    bool inZone = false;
    while (lines.next(line, stop) && !stop.stop_requested()) {
        const Property property = propertyOf(line.text);
        if (property.begins()) {
            if (++depth == 1)
                ++calendars;
            else if (depth == 2) {
                partBegin = line.begin;
                inZone = isZone(property.value);
            }
        } else if (property.ends() && depth > 0) {
            if (depth-- == 2 && !inZone)
                part(calendars - 1, text.substr(partBegin, line.end - partBegin));
        }
    }
}

} // namespace formats
