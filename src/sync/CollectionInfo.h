#pragma once

#include <string>
#include <vector>

namespace davsync {

enum class CollectionKind { AddressBook, Calendar };

// An address book or calendar found on the server. A calendar for neither events nor journals (tasks only)
// is listed too: which collections to use is the caller's choice.
struct CollectionInfo {
    std::string path; // decoded absolute path ending in '/'
    std::string displayName;
    CollectionKind kind = CollectionKind::AddressBook;
    bool events = false;         // a calendar that takes VEVENT
    bool journals = false;       // a calendar that takes VJOURNAL
    bool syncCollection = false; // offers the sync-collection report
};

struct Discovery {
    std::string principal; // decoded paths; empty when the server names none
    std::string addressBookHome;
    std::string calendarHome;
    std::vector<CollectionInfo> collections;
};

} // namespace davsync
