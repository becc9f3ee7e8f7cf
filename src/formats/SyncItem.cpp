/*
 * Sends each item to the card half or the calendar half by its kind or table. Writing first
 * patches the server's text and builds a whole new item only when there is no such text or the
 * patch comes back empty. The helpers below let a card's rewriting tell which fields changed and
 * match the line ends of the text it patches.
 */
#include "formats/SyncItem.h"

#include "formats/CalendarModules.h"
#include "formats/PhoneVCard.h"
#include "formats/SyncParts.h"

namespace formats {

ItemRead readItem(ItemKind kind, const std::string& text, const Captions& captions) {
    return kind == ItemKind::Card ? readCardItem(text, captions) : readCalendarItem(text, captions);
}

std::string writeItem(store::Table table, const std::vector<std::string>& record, const std::string& uid,
                      const Captions& captions, const std::string& serverText) {
    if (!serverText.empty()) {
        std::string rewritten = table == store::Table::Phone
                                    ? rewrittenCard(record, uid, captions, serverText)
                                    : rewrittenCalendar(table, record, uid, captions, serverText);
        // An empty result means the half could not patch the server's text, so the code below
        // writes the record as a new item.
        if (!rewritten.empty())
            return rewritten;
    }
    if (table == store::Table::Phone)
        return phoneRecordToVCard(record, uid, captions, CardVersion::V4);
    ExportSummary summary;
    return writeCalendar(moduleRecordsToCalendar(table, {record}, {1}, {uid}, captions, summary));
}

bool sameFieldText(const FieldInfo& field, const std::string& a, const std::string& b) {
    // Both forms of empty notes compare equal, so an untouched empty field does not count as
    // changed and have its property rewritten.
    if (field.isNotes())
        return (a == " " ? std::string() : a) == (b == " " ? std::string() : b);
    return a == b;
}

std::string_view lineEndOf(std::string_view text) {
    const std::size_t end = text.find('\n');
    // The check for end > 0 keeps a text that starts with LF from being read before its start. A
    // text without a line break gives LF.
    return end != std::string_view::npos && end > 0 && text[end - 1] == '\r' ? "\r\n" : "\n";
}

std::string withLineEnds(std::string_view lines, std::string_view lineEnd) {
    if (lineEnd == "\r\n")
        return std::string(lines);
    std::string result;
    result.reserve(lines.size());
    // Only a CR right before an LF is dropped: "a\r\nb\rc" becomes "a\nb\rc".
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!(lines[i] == '\r' && i + 1 < lines.size() && lines[i + 1] == '\n'))
            result += lines[i];
    return result;
}

} // namespace formats
