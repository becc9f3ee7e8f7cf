#pragma once

#include "sync/CollectionInfo.h"
#include "sync/DavCollection.h"
#include "sync/HttpSession.h"
#include "sync/Remote.h"
#include "sync/ServerAddress.h"

#include <memory>
#include <stop_token>
#include <string>
#include <vector>

namespace davsync {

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
    std::unique_ptr<RemoteCollection> open(const CollectionInfo& collection, CollectionLimits limits = {});

    // The collection at path as the server lists it now.
    CollectionInfo describe(const std::string& path);

private:
    std::shared_ptr<HttpSession> session_;
};

} // namespace davsync
