#include "formats/ContentLines.h"
#include "formats/InputFile.h"
#include "formats/Text.h"
#include "formats/VCard.h"
#include "store/Schema.h"

#include <algorithm>
#include <functional>

namespace formats {
namespace {

struct PhysicalLine {
    std::string_view text;
    int number = 0;
};

// The lines of a text one at a time, so a big file is never held a second time as a list of its lines.
class PhysicalLines {
public:
    explicit PhysicalLines(std::string_view text) : text_(text) { load(); }

    bool atEnd() const { return atEnd_; }
    const PhysicalLine& current() const { return current_; }
    // Where the current line begins; the text's size once all lines are read.
    std::size_t offset() const { return std::min(start_, text_.size()); }
    void advance() {
        start_ = next_;
        load();
    }

private:
    void load() {
        if (start_ >= text_.size()) {
            atEnd_ = true;
            return;
        }
        std::size_t end = text_.find_first_of("\r\n", start_);
        if (end == std::string_view::npos)
            end = text_.size();
        current_ = {text_.substr(start_, end - start_), ++number_};
        if (end < text_.size() && text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n')
            ++end;
        next_ = end + 1;
    }

    std::string_view text_;
    std::size_t start_ = 0;
    std::size_t next_ = 0;
    int number_ = 0;
    PhysicalLine current_;
    bool atEnd_ = false;
};

bool isFoldContinuation(std::string_view line) {
    return !line.empty() && (line.front() == ' ' || line.front() == '\t');
}

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return result;
}

// Splits at a separator that is not inside double quotes.
std::vector<std::string_view> splitOutsideQuotes(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"')
            quoted = !quoted;
        else if (text[i] == separator && !quoted) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(text.substr(start));
    return parts;
}

// RFC 6868: ^n a line break, ^' a double quote, ^^ a caret.
std::string caretDecoded(std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '^' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == 'n' || next == 'N') {
                result += '\n';
                ++i;
                continue;
            }
            if (next == '\'') {
                result += '"';
                ++i;
                continue;
            }
            if (next == '^') {
                result += '^';
                ++i;
                continue;
            }
        }
        result += text[i];
    }
    return result;
}

std::string unquoted(std::string_view value, bool& wasQuoted) {
    std::string trimmed = trim(value);
    wasQuoted = trimmed.size() >= 2 && trimmed.front() == '"' && trimmed.back() == '"';
    if (wasQuoted)
        trimmed = trimmed.substr(1, trimmed.size() - 2);
    return caretDecoded(trimmed);
}

bool isEncodingWord(std::string_view word) {
    for (const char* encoding : {"7BIT", "8BIT", "QUOTED-PRINTABLE", "BASE64", "B"})
        if (store::equalsIgnoringCase(word, encoding))
            return true;
    return false;
}

void addParameter(VCardProperty& property, std::string_view token) {
    const auto equals = token.find('=');
    if (equals == std::string_view::npos) {
        const std::string word = trim(token);
        if (word.empty())
            return;
        property.parameters.push_back({isEncodingWord(word) ? "ENCODING" : "TYPE", {word}});
        return;
    }
    VCardParameter parameter{upper(trim(token.substr(0, equals))), {}};
    for (std::string_view piece : splitOutsideQuotes(token.substr(equals + 1), ',')) {
        bool wasQuoted = false;
        std::string value = unquoted(piece, wasQuoted);
        // TYPE="home,voice" lists its types inside the quotes (RFC 6350); other quoted values are whole.
        if (wasQuoted && parameter.name == "TYPE") {
            for (std::string_view type : splitOutsideQuotes(value, ','))
                parameter.values.push_back(trim(type));
        } else {
            parameter.values.push_back(std::move(value));
        }
    }
    property.parameters.push_back(std::move(parameter));
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string quotedPrintableDecoded(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '=' && i + 2 < text.size()) {
            const int high = hexDigit(text[i + 1]);
            const int low = hexDigit(text[i + 2]);
            if (high >= 0 && low >= 0) {
                bytes += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        bytes += text[i];
    }
    return bytes;
}

bool isBase64Line(std::string_view line) {
    if (isBlank(line))
        return false;
    for (char c : line) {
        const bool base64 = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '+' || c == '/' || c == '=' || c == ' ' || c == '\t';
        if (!base64)
            return false;
    }
    return true;
}

std::string atLine(int line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

// The value as UTF-8 when the property's own character set or UTF-8 reads it; none when its 8-bit bytes
// name no set, and the card as a whole must decide (value then holds the bytes).
bool decodeValue(const VCardProperty& property, std::string_view raw, std::string& value) {
    value.assign(raw);
    const auto encoding = property.parameter("ENCODING");
    if (encoding && store::equalsIgnoringCase(*encoding, "QUOTED-PRINTABLE"))
        value = quotedPrintableDecoded(value);
    const auto charset = property.parameter("CHARSET");
    if (charset && !store::equalsIgnoringCase(*charset, "UTF-8")) {
        std::string utf8;
        if (decodeCharset(value, *charset, utf8)) {
            value = std::move(utf8);
            return true;
        }
    }
    return isValidUtf8(value);
}

// The 8-bit character set the card declares on any of its properties (a LABEL;CHARSET=Windows-1251 beside
// an N without one); empty when it names none that can be read.
std::string declaredCharset(const VCard& card) {
    std::string unused;
    for (const VCardProperty& property : card.properties)
        if (const auto charset = property.parameter("CHARSET");
            charset && !store::equalsIgnoringCase(*charset, "UTF-8") && decodeCharset("", *charset, unused))
            return *charset;
    return {};
}

// Reads the values whose 8-bit bytes named no character set: in the set the card declares elsewhere, or
// else as Windows-1252. True when Windows-1252 was the guess.
bool decodeUndeclared(VCard& card, const std::vector<std::size_t>& undeclared) {
    if (undeclared.empty())
        return false;
    const std::string charset = declaredCharset(card);
    for (std::size_t index : undeclared) {
        std::string& value = card.properties[index].value;
        std::string utf8;
        value = !charset.empty() && decodeCharset(value, charset, utf8) ? utf8 : fromWindows1252(value);
    }
    return charset.empty();
}

// Whether a first line is a quoted-printable property, whose soft line breaks join lines as they stand.
bool isQuotedPrintableLine(std::string_view line) {
    const std::size_t colon = valueColon(line);
    if (colon == std::string_view::npos)
        return false;
    const std::string head = upper(line.substr(0, colon));
    return head.find("QUOTED-PRINTABLE") != std::string::npos;
}

} // namespace

bool VCardProperty::hasType(std::string_view type) const {
    for (const VCardParameter& parameter : parameters)
        if (parameter.name == "TYPE")
            for (const std::string& value : parameter.values)
                if (store::equalsIgnoringCase(value, type))
                    return true;
    return false;
}

std::optional<std::string> VCardProperty::parameter(std::string_view name) const {
    for (const VCardParameter& parameter : parameters)
        if (store::equalsIgnoringCase(parameter.name, name) && !parameter.values.empty())
            return parameter.values.front();
    return std::nullopt;
}

VCardRead forEachVCard(std::string_view text, const std::stop_token& stop,
                       const std::function<void(const VCard&)>& take) {
    VCardRead result;
    const auto failed = [&result](std::string problem) {
        result.problem = std::move(problem);
        return result;
    };
    PhysicalLines lines(text);
    // The outermost card being read and the cards written inside it, in the order they begin; they are
    // handed over together when the outermost one ends. open holds the places of the cards begun and not
    // yet ended, innermost last; beside each, its properties whose 8-bit text names no character set,
    // decoded when the card ends.
    std::vector<VCard> group;
    std::vector<std::size_t> open;
    std::vector<std::vector<std::size_t>> undeclared;
    while (!lines.atEnd()) {
        if (stop.stop_requested())
            return failed(kReadingCancelled);
        const int number = lines.current().number;
        const std::size_t begin = lines.offset();
        std::string logical(lines.current().text);
        lines.advance();
        if (isQuotedPrintableLine(logical)) {
            // A soft line break ("=" at the end) joins the next line as it stands, blanks and all.
            while (!logical.empty() && logical.back() == '=' && !lines.atEnd()) {
                logical.pop_back();
                logical.append(lines.current().text);
                lines.advance();
            }
        } else {
            while (!lines.atEnd() && isFoldContinuation(lines.current().text)) {
                logical.append(lines.current().text.substr(1));
                lines.advance();
            }
        }
        if (isBlank(logical))
            continue;
        if (open.empty()) {
            if (store::equalsIgnoringCase(trim(logical), "BEGIN:VCARD")) {
                open.push_back(group.size());
                undeclared.emplace_back();
                group.push_back(VCard{number, {}, {}, 0});
                continue;
            }
            return failed(atLine(number, "expected \"BEGIN:VCARD\" but found " + quotedPiece(trim(logical))));
        }
        VCard& card = group[open.back()];
        const std::size_t colon = valueColon(logical);
        if (colon == std::string::npos)
            return failed(atLine(number, quotedPiece(trim(logical)) +
                                             " is not a property line (a name, \":\" and a value)"));
        const std::string_view head = std::string_view(logical).substr(0, colon);
        const std::vector<std::string_view> tokens = splitOutsideQuotes(head, ';');
        VCardProperty property;
        property.line = number;
        property.begin = begin;
        std::string_view name = tokens.front();
        if (const auto dot = name.rfind('.'); dot != std::string_view::npos) {
            property.group = trim(name.substr(0, dot));
            name = name.substr(dot + 1);
        }
        property.name = upper(trim(name));
        if (property.name.empty())
            return failed(atLine(number, quotedPiece(trim(logical)) + " has no property name before \":\""));
        const std::string valueText = trim(std::string_view(logical).substr(colon + 1));
        if (property.name == "BEGIN" || property.name == "END") {
            if (!store::equalsIgnoringCase(valueText, "VCARD"))
                return failed(atLine(number, quotedPiece(trim(logical)) + " does not belong in a card"));
            if (property.name == "END") {
                card.end = begin;
                if (decodeUndeclared(card, undeclared.back()))
                    ++result.cardsReadAsWindows1252;
                undeclared.pop_back();
                open.pop_back();
                if (open.empty()) {
                    for (const VCard& done : group)
                        take(done);
                    group.clear();
                }
                continue;
            }
            // The empty AGENT before an inner card only led to it.
            if (!card.properties.empty() && card.properties.back().name == "AGENT" &&
                isBlank(card.properties.back().value))
                card.properties.pop_back();
            const int outerLine = card.line;
            open.push_back(group.size());
            undeclared.emplace_back();
            group.push_back(VCard{number, {}, {}, outerLine}); // card is not used past this point
            continue;
        }
        for (std::size_t t = 1; t < tokens.size(); ++t)
            addParameter(property, tokens[t]);

        std::string raw = std::string(std::string_view(logical).substr(colon + 1));
        const auto encoding = property.parameter("ENCODING");
        if (encoding &&
            (store::equalsIgnoringCase(*encoding, "BASE64") || store::equalsIgnoringCase(*encoding, "B"))) {
            property.binary = true;
            // vCard 2.1 data goes on over lines of its own up to a blank line.
            while (!lines.atEnd() && isBase64Line(lines.current().text))
                lines.advance();
            if (!lines.atEnd() && isBlank(lines.current().text))
                lines.advance();
            raw.clear();
        }
        property.end = lines.offset();
        if (!decodeValue(property, raw, property.value))
            undeclared.back().push_back(card.properties.size());
        if (property.name == "VERSION")
            card.version = trim(property.value);
        card.properties.push_back(std::move(property));
    }
    if (!open.empty())
        return failed(atLine(group[open.front()].line,
                             "the card that begins here has no \"END:VCARD\" (the file may be cut short)"));
    return result;
}

VCardRead readVCards(std::string_view text, const std::stop_token& stop) {
    std::vector<VCard> cards;
    VCardRead result = forEachVCard(text, stop, [&cards](const VCard& card) { cards.push_back(card); });
    // A file with a fault gives no cards at all, so nothing of it is taken by mistake.
    if (result.problem.empty())
        result.cards = std::move(cards);
    return result;
}

std::string unescapeVCardText(std::string_view value) {
    std::string result;
    result.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char next = value[++i];
            result += (next == 'n' || next == 'N') ? '\n' : next;
            continue;
        }
        result += value[i];
    }
    return unixLineBreaks(result);
}

std::vector<std::string> splitVCardValue(std::string_view value, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\') {
            ++i;
            continue;
        }
        if (value[i] == separator) {
            parts.push_back(unescapeVCardText(value.substr(start, i - start)));
            start = i + 1;
        }
    }
    parts.push_back(unescapeVCardText(value.substr(start)));
    return parts;
}

} // namespace formats
