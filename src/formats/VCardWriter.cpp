/*
 * Builds vCard text one content line at a time: beginCard(), any number of property() calls, then
 * endCard(). Each goes through line(), which folds the content and appends it to text_. Names,
 * parameters and values are joined as they stand, so text must pass through escapeVCardText() or
 * vcardParameterValue() before it is handed to property().
 */
#include "formats/Text.h"
#include "formats/VCard.h"

namespace formats {
void VCardWriter::beginCard(std::string_view version) {
    line("BEGIN:VCARD");
    line("VERSION:" + std::string(version));
}

void VCardWriter::property(std::string_view name, const Parameters& parameters, std::string_view value) {
    std::string content(name);
    for (const auto& [parameter, parameterValue] : parameters)
        content += ";" + parameter + "=" + parameterValue;
    content += ":";
    content += value;
    line(content);
}

void VCardWriter::endCard() {
    line("END:VCARD");
}

void VCardWriter::line(std::string_view content) {
    text_ += foldedLine(content);
}

std::string escapeVCardText(std::string_view text, bool structured) {
    const std::string lines = unixLineBreaks(text);
    std::string result;
    result.reserve(lines.size());
    for (char c : lines) {
        switch (c) {
        case '\\':
            result += "\\\\";
            break;
        case ',':
            result += "\\,";
            break;
        case '\n':
            result += "\\n";
            break;
        // A bare semicolon separates the parts of a structured value, so "a;b" becomes "a\;b"
        // there but stays "a;b" in plain text.
        case ';':
            result += structured ? "\\;" : ";";
            break;
        default:
            result += c;
        }
    }
    return result;
}

std::string vcardParameterValue(std::string_view text) {
    std::string result;
    bool quote = false;
    for (char c : unixLineBreaks(text)) {
        switch (c) {
        case '^':
            result += "^^";
            break;
        case '\n':
            result += "^n";
            break;
        case '"':
            // Inner quotes are turned into ^' so that the outer pair added at the end stays the
            // only one.
            result += "^'";
            break;
        case ',':
        case ';':
        case ':':
            quote = true;
            result += c;
            break;
        default:
            result += c;
        }
    }
    // The reader trims a value before taking its quotes off, so blanks at either end survive only
    // inside quotes.
    const std::string_view blanks = " \t";
    if (!result.empty() && (blanks.find(result.front()) != std::string_view::npos ||
                            blanks.find(result.back()) != std::string_view::npos))
        quote = true;
    return quote ? "\"" + result + "\"" : result;
}

} // namespace formats
