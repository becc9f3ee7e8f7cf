/*
 * Cleans, compares, decodes, folds and cuts texts held as UTF-8 bytes. The functions keep no state
 * between calls. Where a cut or a count must respect characters, the code looks at the top two
 * bits of a byte: 10 marks a continuation byte, anything else starts a character. Qt does the work
 * that needs tables, which is character sets and grapheme boundaries.
 */
#include "formats/Text.h"

#include <QString>
#include <QStringDecoder>
#include <QTextBoundaryFinder>
#include <cctype>

namespace formats {

// Line breaks are not trimmed, so a text of a lone "\n" comes back as it is.
std::string trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// Changes only the bytes A to Z, whatever the locale, so the bytes of a multi-byte character pass
// through untouched.
std::string lowerAscii(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return result;
}

bool isBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

std::vector<std::string> commaParts(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // start may equal the size for one last round, as after the comma of "a,"; that round gives an
    // empty piece, which is dropped. Past the last piece start becomes size + 1, which ends the
    // loop.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos)
            comma = text.size();
        if (std::string part = trim(text.substr(start, comma - start)); !part.empty())
            parts.push_back(std::move(part));
        start = comma + 1;
    }
    return parts;
}

void toUnixLineBreaks(std::string& text) {
    std::size_t from = text.find('\r');
    if (from == std::string::npos)
        return;
    // What is written never runs ahead of what is read: each line end becomes one byte or fewer.
    std::size_t to = from;
    for (; from < text.size(); ++from) {
        if (text[from] != '\r') {
            text[to++] = text[from];
            continue;
        }
        text[to++] = '\n';
        // Looks ahead over a run of CRs without moving from unless the run ends in an LF. So
        // "a\r\r\nb" becomes "a\nb", while "a\r\rb" keeps two breaks, one for each CR.
        std::size_t end = from;
        while (end + 1 < text.size() && text[end + 1] == '\r')
            ++end;
        if (end + 1 < text.size() && text[end + 1] == '\n')
            from = end + 1; // CRs that run into an LF end one line
    }
    text.resize(to);
}

std::string unixLineBreaks(std::string_view text) {
    std::string result(text);
    toUnixLineBreaks(result);
    return result;
}

std::string matchKey(std::string_view name) {
    std::string key;
    for (char c : name) {
        // The character functions take only values of an unsigned char (or EOF), and a plain char
        // may be negative.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80)
            key += c;
        else if (std::isalnum(byte))
            key += static_cast<char>(std::tolower(byte));
    }
    return key;
}

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        unsigned int codePoint = 0;
        if ((byte & 0xE0) == 0xC0) {
            more = 1;
            codePoint = byte & 0x1F;
        } else if ((byte & 0xF0) == 0xE0) {
            more = 2;
            codePoint = byte & 0x0F;
        } else if ((byte & 0xF8) == 0xF0) {
            more = 3;
            codePoint = byte & 0x07;
        } else {
            return false;
        }
        // The last continuation byte stands at i + more, so that place must lie inside the text; a
        // character cut off at the end is invalid.
        if (i + more >= text.size())
            return false;
        for (int k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: C3 A9 starts with 3 and becomes 3 * 64 + 41 =
            // 233, which is U+00E9.
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((more == 1 && codePoint < 0x80) || (more == 2 && codePoint < 0x800) ||
            (more == 3 && codePoint < 0x10000) || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

std::string repairedUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toStdString();
}

bool decodeCharset(std::string_view bytes, std::string_view charset, std::string& utf8) {
    const std::string name(charset);
    QStringDecoder decoder(name.c_str(), QStringDecoder::Flag::Stateless);
    // On an unknown set utf8 is left as the caller had it, which lets fromWindows1252 go on to its
    // fallback.
    if (!decoder.isValid())
        return false;
    const QString text = decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    utf8 = text.toStdString();
    return true;
}

std::string fromWindows1252(std::string_view bytes) {
    std::string utf8;
    if (decodeCharset(bytes, "windows-1252", utf8))
        return utf8;
    // Latin-1 needs no named decoder and gives every byte a character, but it reads 0x80 to 0x9F
    // as control characters where Windows-1252 mostly has printable ones.
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())).toStdString();
}

std::string foldedLine(std::string_view content) {
    constexpr std::size_t kLineOctets = 75;
    std::string folded;
    std::size_t start = 0;
    std::size_t room = kLineOctets;
    // The strict comparison leaves a line that just fits unfolded, and it also guarantees that
    // content[cut] below exists. The cut steps back while it points at a continuation byte, so a
    // character moves whole to the next line.
    while (content.size() - start > room) {
        std::size_t cut = start + room;
        while (cut > start && (static_cast<unsigned char>(content[cut]) & 0xC0) == 0x80)
            --cut;
        folded.append(content.substr(start, cut - start));
        folded += "\r\n ";
        start = cut;
        // The blank that starts a continuation counts towards its 75 bytes. 160 ASCII bytes are
        // therefore written as pieces of 75, 74 and 11.
        room = kLineOctets - 1;
    }
    folded.append(content.substr(start));
    folded += "\r\n";
    return folded;
}

std::size_t utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // A four-byte character passes both checks with its first byte and counts two; its other
        // bytes pass neither.
        if ((byte & 0xC0) != 0x80)
            ++units; // a character's first byte
        if ((byte & 0xF8) == 0xF0)
            ++units; // four bytes: outside the first plane, two units
    }
    return units;
}

std::string cutToLimit(std::string_view text, std::size_t limit) {
    if (utf16Length(text) <= limit)
        return std::string(text);
    const QString whole = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, whole);
    qsizetype cut = 0;
    boundaries.toStart();
    // QString positions are UTF-16 units, so a boundary compares directly with the limit; past the
    // last one the finder returns -1. For "ab" and an emoji of two units with limit 3, the
    // boundaries are 1, 2 and 4, and the cut stays at 2.
    for (qsizetype next = boundaries.toNextBoundary(); next >= 0 && next <= static_cast<qsizetype>(limit);
         next = boundaries.toNextBoundary())
        cut = next;
    return whole.left(cut).toStdString();
}

std::string quotedPiece(std::string_view text) {
    constexpr std::size_t kLongest = 40;
    if (text.size() <= kLongest)
        return "\"" + std::string(text) + "\"";
    // text[cut] exists because the text is longer than 40 bytes. If a three-byte character starts
    // at 39, the cut steps back from 40 to 39 and leaves it out whole.
    std::size_t cut = kLongest;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return "\"" + std::string(text.substr(0, cut)) + "...\"";
}

} // namespace formats
