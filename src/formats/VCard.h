#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

// A parameter of a vCard property, its name in capitals and its values as written (quotes and RFC 6868
// caret escapes undone). A bare vCard 2.1 parameter ("TEL;HOME:") is a TYPE, or the ENCODING it names.
struct VCardParameter {
    std::string name;
    std::vector<std::string> values;
};

// One property line of a card, unfolded and decoded.
struct VCardProperty {
    int line = 0;
    std::string group; // "item1" in "item1.EMAIL"; empty when none
    std::string name;  // in capitals
    std::vector<VCardParameter> parameters;
    std::string value;   // UTF-8, quoted-printable and character sets undone; backslash escapes kept
    bool binary = false; // inline data (a photo, a sound, a key) whose value is not kept
    // Where the property stands in the text read: from the start of its first line to past the end of its
    // last (folds, soft line breaks and inline data included), so it can be kept or left out as written.
    std::size_t begin = 0;
    std::size_t end = 0;

    // Whether a TYPE value is given, without regard to letter case ("home", "HOME").
    bool hasType(std::string_view type) const;
    // The first value of a parameter; none when it is not given.
    std::optional<std::string> parameter(std::string_view name) const;
};

// One card: BEGIN:VCARD to END:VCARD.
struct VCard {
    int line = 0;        // the line of its BEGIN
    std::string version; // "2.1", "3.0", "4.0"; empty when it gives none
    std::vector<VCardProperty> properties;
    int outerLine =
        0; // the line where the card this one is written inside begins (a vCard 2.1 AGENT); 0 if none
    std::size_t end = 0; // where its END:VCARD line begins in the text read
};

struct VCardRead {
    std::vector<VCard> cards;
    std::string problem;            // "line 7: ...", empty when the text was read
    int cardsReadAsWindows1252 = 0; // cards with 8-bit text and no character set named anywhere in them
};

// Reads the cards of a vCard file as address books and phones write them: versions 2.1, 3.0 and 4.0,
// lines folded with a blank or a tab, quoted-printable values with soft line breaks and their character
// sets, inline data in any encoding. A value that is not UTF-8 and names no set is read in the set another
// property of its card names, else as Windows-1252. A card written inside another (vCard 2.1 gives a
// person's AGENT so) is a card of its own, after the one it is written in; the empty AGENT property that
// led to it is dropped. A line that is not a property, a card left open and text outside the cards are
// problems. A stop asked
// ends the reading early with the problem "the reading was cancelled".
VCardRead readVCards(std::string_view text, const std::stop_token& stop = {});
// The same reading one card at a time: each card is handed over as soon as its END is read (a card written
// inside another with the one it is in), and what was found comes back without the cards: the problem
// (empty when the text was read) and the count of cards read as Windows-1252. Cards handed over before a
// problem are the caller's to drop.
VCardRead forEachVCard(std::string_view text, const std::stop_token& stop,
                       const std::function<void(const VCard&)>& take);

// A text value without its backslash escapes: "\n" is a line break, "\," "\;" "\\" the character.
std::string unescapeVCardText(std::string_view value);
// A structured or list value split at the separators that are not escaped, each part unescaped.
std::vector<std::string> splitVCardValue(std::string_view value, char separator);

// Writes cards in vCard 4.0 (RFC 6350): UTF-8, CR LF, lines folded at 75 bytes between whole characters.
class VCardWriter {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    // A card of a version: "4.0", or "3.0" for an address book that keeps its cards in that version.
    void beginCard(std::string_view version = "4.0");
    // A property line; the value is written as given, so text values go through escapeVCardText first.
    void property(std::string_view name, const Parameters& parameters, std::string_view value);
    void endCard();
    const std::string& text() const { return text_; }

private:
    void line(std::string_view content);
    std::string text_;
};

// A text for a vCard value: backslash, comma and line breaks escaped, and semicolons too for a part of a
// structured value (N, ADR, ORG).
std::string escapeVCardText(std::string_view text, bool structured = false);
// A text for a parameter value: RFC 6868 caret escapes, in double quotes when it holds , ; or :.
std::string vcardParameterValue(std::string_view text);

} // namespace formats
