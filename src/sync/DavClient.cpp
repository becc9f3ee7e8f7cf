/*
 * Finds a user's address books and calendars on a CardDAV and CalDAV server and makes new ones,
 * over a single HTTP session. Discovery goes from the given address to the user's principal, from
 * there to the homes, and from the homes to the collections in them. Answers in XML become
 * Resource values, and those that are address books or calendars become CollectionInfo. Creating a
 * collection ends with reading it back from the server, so the caller gets what is there and not
 * what was asked for. The session is shared with the collections that are opened.
 */
#include "sync/DavClient.h"

#include "sync/DavCollection.h"
#include "sync/DavXml.h"
#include "sync/Hrefs.h"
#include "sync/Said.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace davsync {

namespace {

const char* const xmlType = "application/xml; charset=utf-8";

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The fallback for a display name: "/dav/ann/work/" gives "work". Without any slash rfind answers
// npos, and npos + 1 wraps to 0, so the whole text comes back; "/" alone gives an empty text.
std::string lastSegment(const std::string& path) {
    std::string trimmed = path;
    while (!trimmed.empty() && trimmed.back() == '/')
        trimmed.pop_back();
    return trimmed.substr(trimmed.rfind('/') + 1);
}

// Meant for a resource already known to be an address book or a calendar: whatever is not an
// address book is taken for a calendar here, so callers test the two flags first.
CollectionInfo collectionInfo(const dav::Resource& resource, const std::string& path) {
    CollectionInfo info;
    info.path = collectionPath(path);
    info.displayName = resource.displayName.empty() ? lastSegment(info.path) : resource.displayName;
    info.kind = resource.addressBook ? CollectionKind::AddressBook : CollectionKind::Calendar;
    // For a plain address book events and journals stay false.
    if (resource.calendar) {
        // A calendar that names no components takes every kind.
        info.events = !resource.componentsGiven || contains(resource.components, "VEVENT");
        info.journals = !resource.componentsGiven || contains(resource.components, "VJOURNAL");
    }
    info.syncCollection = contains(resource.reports, "sync-collection");
    return info;
}

// The segment is pasted into a path, so a slash, "." or ".." would name another place than a
// direct child of the home, and an empty one the home itself. The cast keeps UTF-8 bytes from 0x80
// up from counting as control characters where char is signed.
void checkSegment(const std::string& segment) {
    const bool bad = segment.empty() || segment == "." || segment == ".." ||
                     std::any_of(segment.begin(), segment.end(),
                                 [](char c) { return c == '/' || static_cast<unsigned char>(c) < 0x20; });
    if (bad)
        throw std::invalid_argument(filled(
            QCoreApplication::translate("davsync::Server", "a collection name must be one path segment: %1"),
            segment));
}

// The server's properties of the resource at path (Depth 0), or nothing when it answers other than 207.
struct Found {
    dav::Resource resource;
    std::string path; // where the answer came from, after redirects
};

// Nothing also comes back when a 207 answer has no entry for the resource asked about.
std::optional<Found> propfindSelf(HttpSession& session, const std::string& path,
                                  bool followRedirects = false) {
    HttpRequest request{.method = "PROPFIND",
                        .path = path,
                        .headers = {{"Depth", "0"}},
                        .body = dav::discoveryPropfind(),
                        .contentType = xmlType,
                        .followRedirects = followRedirects};
    const HttpAnswer answer = session.send(request);
    if (answer.status != 207)
        return std::nullopt;
    const auto resources = dav::readMultistatus(answer.body, answer.host).resources;
    // Compared with the path that answered, not the one asked: after a redirect the entries name
    // the new place. Both sides go through collectionPath so that they have the same form.
    const std::string wanted = collectionPath(answer.path);
    for (const auto& resource : resources)
        if (collectionPath(hrefPath(resource.href, session.origin())) == wanted)
            return Found{resource, wanted};
    return std::nullopt;
}

// An absent href stays an empty text, which discover() tests for "the server named none".
std::string pathOf(const std::string& href, const Origin& origin) {
    return href.empty() ? std::string() : collectionPath(hrefPath(href, origin));
}

} // namespace

// The session is held by shared_ptr because open() hands it on to the collections.
DavClient::DavClient(const ServerAddress& address, std::stop_token stop, HttpSettings settings)
    : session_(std::make_shared<HttpSession>(address, std::move(stop), settings)) {}

DavClient::~DavClient() = default;

// Works in three steps, each needing the one before: the principal, the homes it names, and the
// collections listed in each home. A step without a usable answer throws RemoteFailure instead of
// returning a partial Discovery; a home that the server does not name is merely left out.
Discovery DavClient::discover() {
    const Origin& origin = session_->origin();
    const std::string start = collectionPath(session_->startPath());
    Discovery found;

    std::optional<Found> here;
    // The root is not asked here, since the loop below asks it last, after the well-known paths.
    if (start != "/")
        here = propfindSelf(*session_, start);
    // The address is itself a collection, so it is the whole result: both homes stay empty, and
    // the principal too if the server names none.
    if (here && (here->resource.addressBook || here->resource.calendar)) {
        found.principal = pathOf(here->resource.currentUserPrincipal, origin);
        found.collections.push_back(collectionInfo(here->resource, here->path));
        return found;
    }

    std::string principal = here ? pathOf(here->resource.currentUserPrincipal, origin) : std::string();
    // A resource that names a home but no principal stands in for the principal itself.
    if (principal.empty() && here &&
        (!here->resource.addressBookHome.empty() || !here->resource.calendarHome.empty()))
        principal = here->path;
    // Tried in order until one names a principal; if the address already gave one, no request is
    // sent. Redirects are followed because the well-known paths usually just point to the real
    // service.
    for (const char* wellKnown : {"/.well-known/carddav", "/.well-known/caldav", "/"}) {
        if (!principal.empty())
            break;
        if (const auto context = propfindSelf(*session_, wellKnown, true))
            principal = pathOf(context->resource.currentUserPrincipal, origin);
    }
    if (principal.empty())
        throw RemoteFailure(
            Fault::BadAnswer,
            filled(QCoreApplication::translate(
                       "davsync::Server", "the server %1 does not say where the user's address books and "
                                          "calendars are; give the address of one of them"),
                   origin.host));
    found.principal = principal;

    const auto homes =
        principal == (here ? here->path : std::string()) ? here : propfindSelf(*session_, principal);
    if (!homes)
        throw RemoteFailure(Fault::BadAnswer,
                            filled(QCoreApplication::translate(
                                       "davsync::Server", "the server %1 does not describe the user at %2"),
                                   origin.host, principal));
    found.addressBookHome = pathOf(homes->resource.addressBookHome, origin);
    found.calendarHome = pathOf(homes->resource.calendarHome, origin);

    std::vector<std::string> listed;
    // Both homes may be the same folder; listing it twice would put each of its collections into
    // the result twice.
    for (const auto& home : {found.addressBookHome, found.calendarHome}) {
        if (home.empty() || contains(listed, home))
            continue;
        listed.push_back(home);
        HttpRequest request{.method = "PROPFIND",
                            .path = home,
                            .headers = {{"Depth", "1"}},
                            .body = dav::discoveryPropfind(),
                            .contentType = xmlType};
        const HttpAnswer answer = session_->send(request);
        if (answer.status != 207)
            failOnAnswer(answer, filled(QCoreApplication::translate("davsync::Server",
                                                                    "listing the collections in %1"),
                                        home));
        for (const auto& resource : dav::readMultistatus(answer.body, answer.host).resources) {
            const std::string path = collectionPath(hrefPath(resource.href, origin));
            // A Depth 1 answer includes the home itself, and a home may hold plain folders or
            // other things besides collections of the two kinds.
            if (path == home || !(resource.addressBook || resource.calendar))
                continue;
            // One collection outside the home ends the whole discovery; it is not just passed
            // over.
            if (!isMemberPath(path, home))
                throw RemoteFailure(
                    Fault::BadAnswer,
                    filled(QCoreApplication::translate("davsync::Server",
                                                       "the server %1 listed %2 outside the home %3"),
                           origin.host, path, home));
            found.collections.push_back(collectionInfo(resource, path));
        }
    }
    return found;
}

// Throws when nothing answers at the path as well as when the resource there is neither an address
// book nor a calendar. Redirects are not followed.
CollectionInfo DavClient::describe(const std::string& path) {
    const auto here = propfindSelf(*session_, collectionPath(path));
    if (!here || !(here->resource.addressBook || here->resource.calendar))
        throw RemoteFailure(
            Fault::BadAnswer,
            filled(QCoreApplication::translate("davsync::Server",
                                               "the server %1 has no address book or calendar at %2"),
                   session_->origin().host, collectionPath(path)));
    return collectionInfo(here->resource, here->path);
}

namespace {

// Sends the request that makes a collection and settles the answer: made, already there, or
// failed. The first two end in describe(), so a RemoteFailure can still come after the server has
// made the collection.
CollectionInfo made(DavClient& client, HttpSession& session, HttpRequest request, CollectionKind kind,
                    const std::string& doing) { // doing: translated, %1 for the path
    const HttpAnswer answer = session.send(request);
    // MKCOL on a path in use is answered with 405, MKCALENDAR with the precondition
    // resource-must-be-null. A 403 or 409 without that precondition is a real refusal and goes on
    // to the failure below.
    const bool taken = answer.status == 405 || ((answer.status == 403 || answer.status == 409) &&
                                                dav::namesPrecondition(answer.body, "resource-must-be-null"));
    if (taken) {
        // Something is there already: fine when it is a collection of this kind.
        const CollectionInfo existing = client.describe(request.path);
        // Only the kind is compared; the existing collection keeps its own name and components.
        // Something that is no collection of either kind has already made describe() throw.
        if (existing.kind != kind)
            throw RemoteFailure(
                Fault::Forbidden,
                filled(QCoreApplication::translate("davsync::Server",
                                                   "the server %1 already holds something else at %2"),
                       answer.host, request.path));
        return existing;
    }
    if (answer.status != 201 && answer.status != 200)
        failOnAnswer(answer, filled(QString::fromStdString(doing), request.path));
    return client.describe(request.path);
}

} // namespace

// A bad segment throws std::invalid_argument before anything is sent. The home "/dav/ann/" and the
// segment "work" give "/dav/ann/work/".
CollectionInfo DavClient::createAddressBook(const std::string& homePath, const std::string& segment,
                                            const std::string& displayName) {
    checkSegment(segment);
    // Not idempotent: sent twice, the request would meet the collection that its first sending
    // made and be answered as if it had been there before.
    HttpRequest request{.method = "MKCOL",
                        .path = collectionPath(homePath) + segment + "/",
                        .body = dav::makeAddressBook(displayName),
                        .contentType = xmlType,
                        .idempotent = false};
    return made(*this, *session_, request, CollectionKind::AddressBook,
                QCoreApplication::translate("davsync::Server", "making the address book %1").toStdString());
}

// Goes the same way as createAddressBook; the kinds of component wanted travel in the request's
// body.
CollectionInfo DavClient::createCalendar(const std::string& homePath, const std::string& segment,
                                         const std::string& displayName, bool events, bool journals) {
    checkSegment(segment);
    HttpRequest request{.method = "MKCALENDAR",
                        .path = collectionPath(homePath) + segment + "/",
                        .body = dav::makeCalendar(displayName, events, journals),
                        .contentType = xmlType,
                        .idempotent = false};
    return made(*this, *session_, request, CollectionKind::Calendar,
                QCoreApplication::translate("davsync::Server", "making the calendar %1").toStdString());
}

// Sends nothing: the collection first talks to the server when one of its own methods is called.
std::unique_ptr<RemoteCollection> DavClient::open(const CollectionInfo& collection, CollectionLimits limits) {
    return std::make_unique<DavCollection>(session_, collection, limits);
}

} // namespace davsync
