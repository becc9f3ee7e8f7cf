/*
 * Rewrites a finished calendar text in one pass: lines are cut at CRLF together with their folded
 * continuations, and only those starting with exactly "X-" are changed. Such a line is joined,
 * scanned one character at a time and folded anew, while the rest are copied with their folds
 * intact.
 */
#include "formats/ExtensionLines.h"

#include "formats/Text.h"

namespace formats {

// Each X- line is unfolded, mended and folded again; the other lines stay as libical wrote them.
std::string withExtensionValuesEscaped(std::string_view written) {
    std::string result;
    result.reserve(written.size());
    std::size_t start = 0;
    while (start < written.size()) {
        std::size_t end = written.find("\r\n", start);
        while (end != std::string_view::npos && end + 2 < written.size() &&
               (written[end + 2] == ' ' || written[end + 2] == '\t'))
            end = written.find("\r\n", end + 3);
        if (end == std::string_view::npos)
            end = written.size();
        std::string line(written.substr(start, end - start));
        start = end + 2;
        if (line.rfind("X-", 0) != 0) {
            result += line + "\r\n";
            continue;
        }
        // Joining comes first because a fold may stand between a backslash and the character it
        // escapes.
        std::string unfolded;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line.compare(i, 3, "\r\n ") == 0 || line.compare(i, 3, "\r\n\t") == 0)
                i += 2;
            else
                unfolded += line[i];
        }
        std::string mended;
        bool quoted = false;
        bool inValue = false;
        for (std::size_t i = 0; i < unfolded.size(); ++i) {
            const char c = unfolded[i];
            // A colon inside quotes does not start the value: X-A;P="a:b":c,d becomes
            // X-A;P="a:b":c\,d.
            if (!inValue) {
                if (c == '"')
                    quoted = !quoted;
                else if (c == ':' && !quoted)
                    inValue = true;
                mended += c;
            } else if (c == '\\' && i + 1 < unfolded.size()) {
                // A backslash and its follower are copied as a pair, so \, gains no second
                // backslash, while the comma in \\, is still bare and gets one.
                mended += c;
                mended += unfolded[++i];
            } else {
                if (c == ',' || c == ';')
                    mended += '\\';
                mended += c;
            }
        }
        result += foldedLine(mended);
    }
    return result;
}

} // namespace formats
