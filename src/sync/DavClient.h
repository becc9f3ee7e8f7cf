#pragma once

#include "sync/HttpSession.h"
#include "sync/Remote.h"
#include "sync/ServerAddress.h"

#include <memory>
#include <stop_token>
#include <string>
#include <vector>

namespace davsync {

enum class CollectionKind { AddressBook, Calendar };

// An address book or calendar found on the server.
struct CollectionInfo {
    std::string path; // decoded absolute path ending in '/'
    std::string displayName;
    CollectionKind kind = CollectionKind::AddressBook;
    bool events = false;         // a calendar that takes VEVENT
    bool journals = false;       // a calendar that takes VJOURNAL
    bool syncCollection = false; // offers the sync-collection report
    std::string ctag;            // changes with any change of the collection; empty when not offered
};

struct Discovery {
    std::string principal; // decoded paths; empty when the server names none
    std::string addressBookHome;
    std::string calendarHome;
    std::vector<CollectionInfo> collections;
};

// A CardDAV and CalDAV client for one server and one user. Synchronous, for one worker thread: every call
// may throw RemoteFailure, and a stop of the token ends the call at once with Fault::Stopped. Collections
// it opens share its connection, so they are used on the same thread and must not outlive it.
class DavClient {
public:
    explicit DavClient(const ServerAddress& address, std::stop_token stop = {}, HttpSettings settings = {});
    ~DavClient();

    // Finds the user's address books and calendars from the address (the server's root, the principal or
    // a collection, which is then the only one found).
    Discovery discover();

    // Makes a collection named segment (one path segment) inside the home and answers it as the server
    // then lists it. A collection of that kind already there is answered as it is.
    CollectionInfo createAddressBook(const std::string& homePath, const std::string& segment,
                                     const std::string& displayName);
    CollectionInfo createCalendar(const std::string& homePath, const std::string& segment,
                                  const std::string& displayName, bool events, bool journals);

    // The collection as the sync engine reaches it.
    std::unique_ptr<RemoteCollection> open(const CollectionInfo& collection);

    // The collection at path as the server lists it now.
    CollectionInfo describe(const std::string& path);

private:
    std::shared_ptr<HttpSession> session_;
};

} // namespace davsync
