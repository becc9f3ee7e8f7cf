#pragma once

#include "store/Schema.h"

#include <string_view>

namespace formats {

// What a custom field holds when its caption names a property other programs know. A caption that names
// none keeps the field in the organizer's own extension property, with the caption beside it.
enum class CommonProperty {
    None,
    // Phone/Address Book
    Email,
    Mobile,
    Fax,
    Pager,
    Nickname,
    WebPage,
    Company,
    JobTitle,
    // Calendar/Scheduler and Journal/Diary
    Categories,
    Summary,
};

// The common property a caption names in a module ("E-mail", "e-mail address", "Mobile", "Cell phone",
// "Web page", "Nickname", ...), found without regard to letter case, blanks and punctuation.
CommonProperty commonPropertyOfCaption(store::Table module, std::string_view caption);

// The organizer's own name for a custom field's property in vCard and iCalendar, and its caption parameter.
inline constexpr std::string_view kCustomProperty = "X-KESTROVA-CUSTOM";
inline constexpr std::string_view kHomeCustomProperty = "X-KESTROVA-HOME-CUSTOM";
inline constexpr std::string_view kBusinessCustomProperty = "X-KESTROVA-BUSINESS-CUSTOM";
inline constexpr std::string_view kCaptionParameter = "X-KESTROVA-CAPTION";

} // namespace formats
