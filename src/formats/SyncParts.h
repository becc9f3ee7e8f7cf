#pragma once

#include "formats/SyncItem.h"

#include <string>
#include <string_view>

namespace formats {

// The card and calendar halves of readItem and writeItem (see SyncItem.h).
ItemRead readCardItem(const std::string& text, const Captions& captions);
ItemRead readCalendarItem(const std::string& text, const Captions& captions);
// An empty text when serverText cannot be read as an item of the organizer's.
std::string rewrittenCard(const std::vector<std::string>& record, const std::string& uid,
                          const Captions& captions, const std::string& serverText);
std::string rewrittenCalendar(store::Table table, const std::vector<std::string>& record,
                              const std::string& uid, const Captions& captions,
                              const std::string& serverText);

// Whether two texts of a field are the same record text (an empty notes field holds a lone blank).
bool sameFieldText(const FieldInfo& field, const std::string& a, const std::string& b);

// The line end a text uses: CR LF, or LF when its first line ends so.
std::string_view lineEndOf(std::string_view text);
// Lines written with CR LF, ended as a text given uses.
std::string withLineEnds(std::string_view lines, std::string_view lineEnd);

} // namespace formats
