#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

// Small text helpers shared by the readers, writers and mappings. Texts are UTF-8 throughout.

std::string trim(std::string_view text); // blanks and tabs off both ends
std::string lowerAscii(std::string_view text);
bool isBlank(std::string_view text); // empty, or blanks, tabs and line breaks only
// The comma-parted pieces of a list ("home, work"), trimmed, empty ones left out.
std::vector<std::string> commaParts(std::string_view text);

// Line breaks as "\n": CR LF and lone CR become LF, and so does CR CR LF (a phone's CR LF after a mail
// program added its own CR), so that a line folded there still continues.
std::string unixLineBreaks(std::string_view text);
// The same, in place.
void toUnixLineBreaks(std::string& text);

// A name reduced for matching: ASCII letters lowered, everything but letters and digits dropped
// ("E-mail Address" -> "emailaddress"). Letters beyond ASCII are kept as they are.
std::string matchKey(std::string_view name);

bool isValidUtf8(std::string_view text);
// The text with every byte that is not part of a UTF-8 character replaced by U+FFFD.
std::string repairedUtf8(std::string_view text);

// Bytes in a named character set (as vCard 2.1 gives it) as UTF-8; false when the set is unknown.
bool decodeCharset(std::string_view bytes, std::string_view charset, std::string& utf8);
// Windows-1252 bytes as UTF-8 (what a text that is not UTF-8 most likely is).
std::string fromWindows1252(std::string_view bytes);

// A content line of vCard or iCalendar as written: folded at 75 bytes (a blank starts each continuation)
// between whole characters, ended by CR LF.
std::string foldedLine(std::string_view content);

// How long a text is where the window counts it: in UTF-16 units.
std::size_t utf16Length(std::string_view text);

// The longest start of the text that takes at most limit UTF-16 units and ends between two whole
// characters as people see them (never inside a pair of units or before a combining mark).
std::string cutToLimit(std::string_view text, std::size_t limit);

// A text as a short quoted piece for a message: at most about 40 characters, never cut inside a character.
std::string quotedPiece(std::string_view text);

} // namespace formats
