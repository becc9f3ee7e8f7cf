/*
 * Ties each format to its typed name and its title, and picks the format that decides which reader
 * readEntries runs. Detection looks at one line only, so it never vouches for the rest of the
 * text.
 */
#include "formats/Format.h"

#include "store/Schema.h"

namespace formats {

std::string_view formatName(Format format) {
    switch (format) {
    case Format::VCard:
        return "vcard";
    case Format::ICalendar:
        return "ical";
    case Format::Csv:
        return "csv";
    }
    return {};
}

std::optional<Format> formatFromName(std::string_view name) {
    // Matching through formatName keeps both directions in step, but a new format must be added to
    // this list too.
    for (Format format : {Format::VCard, Format::ICalendar, Format::Csv})
        if (store::equalsIgnoringCase(name, formatName(format)))
            return format;
    return std::nullopt;
}

std::string_view formatTitle(Format format) {
    switch (format) {
    case Format::VCard:
        return "vCard";
    case Format::ICalendar:
        return "iCalendar";
    case Format::Csv:
        return "CSV";
    }
    return {};
}

Format formatOfText(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        // The text arrives with its line breaks not yet unified, so CR and LF each end a line;
        // CRLF merely yields an extra empty line, skipped below.
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        if (line.empty())
            continue;
        if (store::equalsIgnoringCase(line, "BEGIN:VCARD"))
            return Format::VCard;
        // A calendar's own components without their calendar around them are a calendar cut short, which
        // the calendar reader refuses by name, not a CSV file.
        for (std::string_view begin : {"BEGIN:VCALENDAR", "BEGIN:VEVENT", "BEGIN:VTODO", "BEGIN:VJOURNAL"})
            if (store::equalsIgnoringCase(line, begin))
                return Format::ICalendar;
        return Format::Csv;
    }
    // An empty or wholly blank text ends here, as CSV.
    return Format::Csv;
}

} // namespace formats
