#pragma once

#include <string>
#include <vector>

// The WebDAV, CardDAV and CalDAV request bodies this client sends and the multistatus answers it reads.
namespace davsync::dav {

enum class Kind { AddressBook, Calendar };

// The properties discovery asks of a principal, a home or a collection. Not the ctag: some servers read
// every item of a collection to answer it.
std::string discoveryPropfind();
// The collection's ctag alone.
std::string ctagPropfind();
// Each member's type and etag (a collection's listing without sync-collection).
std::string etagPropfind();
// Changes since a token; the empty token asks for every member.
std::string syncCollection(const std::string& token);
// The items at the hrefs (encoded absolute paths) with their etags and texts.
std::string multiget(Kind kind, const std::vector<std::string>& encodedHrefs);
// An extended MKCOL making an address book, and a MKCALENDAR for the components chosen.
std::string makeAddressBook(const std::string& displayName);
std::string makeCalendar(const std::string& displayName, bool events, bool journals);

// One response of a multistatus, with the properties the server found (status 200) for it.
struct Resource {
    std::string href; // as written
    int status = 0;   // the response's own status (a removed member, a missing item); 0 when it has none
    std::string etag;
    std::string displayName;
    std::string ctag;
    std::string data; // address-data or calendar-data
    bool collection = false;
    bool addressBook = false;
    bool calendar = false;
    bool componentsGiven = false;
    std::vector<std::string> components; // "VEVENT", "VJOURNAL", ...
    std::vector<std::string> reports;    // local names of the supported reports ("sync-collection")
    std::string currentUserPrincipal;    // hrefs, as written
    std::string addressBookHome;
    std::string calendarHome;
};

struct Multistatus {
    std::vector<Resource> resources;
    std::string syncToken;
};

// Reads a multistatus answer; anything else, a document type declaration (entities) included, throws
// RemoteFailure(BadAnswer) naming the host.
Multistatus readMultistatus(const std::string& body, const std::string& host);

// Whether a DAV:error answer names the precondition (its local name, "valid-sync-token").
bool namesPrecondition(const std::string& body, const std::string& name);
// The local name of the first condition a DAV:error answer names; empty for any other answer.
std::string firstPrecondition(const std::string& body);

} // namespace davsync::dav
