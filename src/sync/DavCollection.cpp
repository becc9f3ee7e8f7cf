/*
 * Lists, reads, stores and removes the items of one address book or calendar on the server. A
 * listing gives paths with their etags, fetch() turns such paths into texts, and put() and
 * remove() take an etag back so that a change made by someone else is not overwritten. Paths are
 * handled decoded and checked against the collection's own path in both directions: a wrong one
 * from the caller is std::invalid_argument, a wrong one from the server RemoteFailure. Apart from
 * the session, no state changes between calls, so sync tokens and etags are the caller's to keep.
 */
#include "sync/DavCollection.h"

#include "sync/DavXml.h"
#include "sync/Hrefs.h"
#include "sync/Said.h"

#include <set>
#include <stdexcept>

namespace davsync {

namespace {

// Answers a sync-collection may be split into (each naming where to go on); a bound against a server that
// never ends.
constexpr int syncRoundLimit = 10000;

const char* const xmlType = "application/xml; charset=utf-8";

dav::Kind davKind(CollectionKind kind) {
    return kind == CollectionKind::AddressBook ? dav::Kind::AddressBook : dav::Kind::Calendar;
}

// Why a server refuses an item, as far as its answer says.
std::string refusalReason(const HttpAnswer& answer) {
    // The result is put straight after the item's path in put()'s message, so each variant brings
    // its own ": " or " (". A condition without words of its own is shown as it came, such as "
    // (403 need-privileges)", and an answer naming none as " (403)".
    const std::string condition = dav::firstPrecondition(answer.body);
    if (condition == "no-uid-conflict")
        return filled(QCoreApplication::translate("davsync::Server", ": another item there has its UID"));
    if (condition == "valid-address-data" || condition == "valid-calendar-data" ||
        condition == "supported-address-data" || condition == "supported-calendar-data")
        return filled(QCoreApplication::translate("davsync::Server", ": it does not take the text as it is"));
    if (condition == "max-resource-size")
        return filled(QCoreApplication::translate("davsync::Server", ": the item is too large"));
    return " (" + std::to_string(answer.status) + (condition.empty() ? "" : " " + condition) + ")";
}

// The prefix W/ marks a weak etag, as in W/"5"; an absent etag does not count as strong either.
bool isStrongEtag(const std::string& etag) {
    return !etag.empty() && !etag.starts_with("W/");
}

} // namespace

DavCollection::DavCollection(std::shared_ptr<HttpSession> session, CollectionInfo info,
                             CollectionLimits limits)
    : session_(std::move(session)), info_(std::move(info)), limits_(limits) {
    // Brought into one form once, since the methods compare the paths in answers with it by plain
    // equality.
    info_.path = collectionPath(info_.path);
}

// Guards the paths that callers pass in, before they reach a request. A path ending in a slash
// names a collection inside this one, not an item, and is refused too.
std::string DavCollection::memberPath(const std::string& href) const {
    if (!isMemberPath(href, info_.path) || href.back() == '/')
        throw std::invalid_argument(filled(
            QCoreApplication::translate("davsync::Server", "an item path outside the collection %1: %2"),
            info_.path, href));
    return href;
}

// Empty when the answer has no entry for the collection or the entry has no tag, so an empty
// result does not mean "unchanged".
std::string DavCollection::changeTag() {
    // Depth 0 asks about the collection alone and not its items, so a fixed limit of 1,048,576
    // does in place of the configured one.
    HttpRequest request{.method = "PROPFIND",
                        .path = info_.path,
                        .headers = {{"Depth", "0"}},
                        .body = dav::ctagPropfind(),
                        .contentType = xmlType,
                        .answerLimit = 1u << 20};
    const HttpAnswer answer = session_->send(request);
    if (answer.status != 207)
        failOnAnswer(
            answer,
            filled(QCoreApplication::translate("davsync::Server", "asking whether %1 changed"), info_.path));
    for (const auto& resource : dav::readMultistatus(answer.body, answer.host).resources)
        if (collectionPath(hrefPath(resource.href, session_->origin())) == info_.path)
            return resource.ctag;
    return {};
}

// Tries up to three ways, from cheapest to surest: the changes since the token, the whole
// collection by the same report without a token, and a plain listing. The caller must look at
// complete: when it is true, changed holds the whole content and not just what is new.
RemoteListing DavCollection::changesSince(const std::string& syncToken) {
    if (info_.syncCollection) {
        bool tokenRefused = false;
        RemoteListing listing = listBySync(syncToken, tokenRefused);
        if (!tokenRefused)
            return listing;
        // A token the server has forgotten: everything again, with a token that it knows.
        if (!syncToken.empty()) {
            // Reached for an unsupported report as well, since both refusals set the same flag;
            // the second try is then refused too and listAll() takes over. With an empty token
            // this try would only repeat the first.
            listing = listBySync({}, tokenRefused);
            if (!tokenRefused)
                return listing;
        }
    }
    return listAll();
}

// Asks for changes round by round until the server says that it has given them all, gathering them
// in one listing. When tokenRefused is set, the returned listing is empty and means nothing: what
// earlier rounds gathered is dropped and the caller has to start again. Paths go into removed only
// when a token was given.
RemoteListing DavCollection::listBySync(const std::string& syncToken, bool& tokenRefused) {
    tokenRefused = false;
    RemoteListing listing;
    // Settled by the caller's token and not by the round: a full listing in three rounds sends "",
    // then "t1", then "t2", and is still complete.
    listing.complete = syncToken.empty();
    std::string token = syncToken;
    for (int round = 0; round < syncRoundLimit; ++round) {
        HttpRequest request{.method = "REPORT",
                            .path = info_.path,
                            .headers = {{"Depth", "0"}},
                            .body = dav::syncCollection(token),
                            .contentType = xmlType,
                            .answerLimit = limits_.answerLimit};
        const HttpAnswer answer = session_->send(request);
        // Only the two named preconditions lead to another way of listing. A 403 or 409 for some
        // other reason, such as missing rights, falls through to the failure below.
        if (answer.status == 403 || answer.status == 409) {
            if (dav::namesPrecondition(answer.body, "valid-sync-token") ||
                dav::namesPrecondition(answer.body, "supported-report")) {
                tokenRefused = true;
                return {};
            }
        }
        // These say that the server does not know the method or does not allow it here, so the
        // caller falls back in the same way.
        if (answer.status == 501 || answer.status == 405) {
            tokenRefused = true;
            return {};
        }
        if (answer.status != 207)
            failOnAnswer(answer,
                         filled(QCoreApplication::translate("davsync::Server", "listing the changes of %1"),
                                info_.path));

        const dav::Multistatus multistatus = dav::readMultistatus(answer.body, answer.host);
        bool truncated = false;
        for (const auto& resource : multistatus.resources) {
            const std::string path = hrefPath(resource.href, session_->origin());
            // The entry for the collection itself is no item. With status 507 it says that the
            // answer was cut short and more is to come.
            if (collectionPath(path) == info_.path) {
                truncated = truncated || resource.status == 507;
                continue;
            }
            if (!isMemberPath(path, info_.path))
                throw RemoteFailure(
                    Fault::BadAnswer,
                    filled(QCoreApplication::translate("davsync::Server",
                                                       "the server %1 listed %2 outside the collection %3"),
                           answer.host, path, info_.path));
            if (path.back() == '/')
                continue;
            if (resource.status == 404) {
                if (!listing.complete)
                    listing.removed.push_back(path);
            } else if (!resource.etag.empty()) {
                listing.changed.push_back({path, resource.etag});
            }
        }
        // Each round replaces the token, so the listing ends up with the one from the last round.
        listing.syncToken = multistatus.syncToken;
        // Going on needs a new token: an empty one would start from the beginning, and the one
        // just sent would ask the same question again.
        if (!truncated || multistatus.syncToken.empty() || multistatus.syncToken == token)
            return listing;
        token = multistatus.syncToken;
    }
    // Reached only when the last allowed round was still cut short and brought yet another new
    // token.
    throw RemoteFailure(
        Fault::BadAnswer,
        filled(QCoreApplication::translate("davsync::Server",
                                           "the server %1 never finished listing the changes of %2"),
               session_->origin().host, info_.path));
}

// The way for servers without a usable sync report: one Depth 1 request for the etags of
// everything in the collection. The listing's syncToken stays empty, as this request yields none.
RemoteListing DavCollection::listAll() {
    HttpRequest request{.method = "PROPFIND",
                        .path = info_.path,
                        .headers = {{"Depth", "1"}},
                        .body = dav::etagPropfind(),
                        .contentType = xmlType,
                        .answerLimit = limits_.answerLimit};
    const HttpAnswer answer = session_->send(request);
    if (answer.status != 207)
        failOnAnswer(answer,
                     filled(QCoreApplication::translate("davsync::Server", "listing %1"), info_.path));
    RemoteListing listing;
    listing.complete = true;
    for (const auto& resource : dav::readMultistatus(answer.body, answer.host).resources) {
        const std::string path = hrefPath(resource.href, session_->origin());
        if (collectionPath(path) == info_.path)
            continue;
        if (!isMemberPath(path, info_.path))
            throw RemoteFailure(
                Fault::BadAnswer,
                filled(QCoreApplication::translate("davsync::Server",
                                                   "the server %1 listed %2 outside the collection %3"),
                       answer.host, path, info_.path));
        // Collections inside this one are left out; memberPath() would refuse a path with a
        // closing slash if it were later passed to fetch().
        if (resource.collection || path.back() == '/' || resource.etag.empty())
            continue;
        listing.changed.push_back({path, resource.etag});
    }
    return listing;
}

// Asks for the items in batches, so 250 paths with a batch of 100 make requests for 100, 100 and
// 50. Paths of items too large to take are added to skipped, which is not cleared first. An item
// the server no longer has is in neither list, so the caller cannot expect the two to add up to
// hrefs.
std::vector<FetchedItem> DavCollection::fetch(const std::vector<std::string>& hrefs,
                                              std::vector<std::string>& skipped) {
    std::vector<FetchedItem> items;
    // At least 1, because with a batch of 0 the loop below would never move on.
    const std::size_t batch = std::max<std::size_t>(1, limits_.batch);
    for (std::size_t first = 0; first < hrefs.size(); first += batch) {
        std::vector<std::string> paths;
        for (std::size_t i = first; i < std::min(hrefs.size(), first + batch); ++i)
            paths.push_back(memberPath(hrefs[i]));
        fetchBatch(paths, items, skipped);
    }
    return items;
}

// Adds to items and skipped what one request brings, or calls itself on smaller parts when the
// answer is too large. It needs at least one path, which fetch() sees to.
void DavCollection::fetchBatch(const std::vector<std::string>& paths, std::vector<FetchedItem>& items,
                               std::vector<std::string>& skipped) {
    std::vector<std::string> encoded;
    // The request carries encoded paths, while the answer's hrefs are compared decoded with the
    // paths as given.
    for (const auto& path : paths)
        encoded.push_back(encodePath(path));
    HttpRequest request{.method = "REPORT",
                        .path = info_.path,
                        .headers = {{"Depth", "1"}},
                        .body = dav::multiget(davKind(info_.kind), encoded),
                        .contentType = xmlType,
                        .answerLimit = limits_.answerLimit};
    HttpAnswer answer;
    try {
        answer = session_->send(request);
    } catch (const AnswerTooLarge&) {
        // Halves until the items that are too large stand alone; those are skipped.
        if (paths.size() == 1) {
            skipped.push_back(paths.front());
            return;
        }
        // Five paths become two and three. With two or more neither half is empty, so the
        // splitting comes to an end. Nothing from the failed request has been added yet, so no
        // item comes in twice.
        const auto middle = paths.begin() + static_cast<std::ptrdiff_t>(paths.size() / 2);
        fetchBatch({paths.begin(), middle}, items, skipped);
        fetchBatch({middle, paths.end()}, items, skipped);
        return;
    }
    if (answer.status != 207)
        failOnAnswer(answer, filled(QCoreApplication::translate("davsync::Server", "reading the items of %1"),
                                    info_.path));
    const std::set<std::string> asked(paths.begin(), paths.end());
    std::set<std::string> given;
    for (auto& resource : dav::readMultistatus(answer.body, answer.host).resources) {
        const std::string path = hrefPath(resource.href, session_->origin());
        if (!isMemberPath(path, info_.path))
            throw RemoteFailure(
                Fault::BadAnswer,
                filled(QCoreApplication::translate(
                           "davsync::Server", "the server %1 answered with %2 outside the collection %3"),
                       answer.host, path, info_.path));
        // An item that was not asked for, or is answered a second time, is ignored. The first
        // entry for a path decides, even if it turns out below to have no text.
        if (!asked.contains(path) || !given.insert(path).second)
            continue;
        if (resource.status == 404 || resource.data.empty())
            continue;
        // The second limit, for a single item within an answer that was itself small enough; an
        // item of exactly itemLimit is still taken.
        if (resource.data.size() > limits_.itemLimit) {
            skipped.push_back(path);
            continue;
        }
        items.push_back({path, resource.etag, std::move(resource.data)});
    }
}

// An empty ifMatchEtag means a new item, any other the version that the caller last saw. A
// conflict is reported as stored = false and not thrown, so that the caller can settle it; other
// failures throw.
PutOutcome DavCollection::put(const std::string& href, const std::string& text,
                              const std::string& ifMatchEtag) {
    const std::string path = memberPath(href);
    HttpRequest request{.method = "PUT",
                        .path = path,
                        .body = text,
                        .contentType = info_.kind == CollectionKind::AddressBook
                                           ? "text/vcard; charset=utf-8"
                                           : "text/calendar; charset=utf-8",
                        // Sent twice, a write that arrived the first time would meet its own etag.
                        .idempotent = false,
                        .answerLimit = 1u << 20};
    // If-None-Match with * makes the server refuse when anything is at the path already, so a new
    // item cannot replace an unknown one. If-Match makes it refuse when the item has changed since
    // the etag was given. Either refusal is the 412 below.
    if (ifMatchEtag.empty())
        request.headers.emplace_back("If-None-Match", "*");
    else
        request.headers.emplace_back("If-Match", ifMatchEtag);
    const HttpAnswer answer = session_->send(request);
    if (answer.status == 412)
        return {.stored = false};
    // The server turned down this item, so the message carries its reason, such as a UID that is
    // in use.
    if (answer.status == 403 || answer.status == 409)
        throw RemoteFailure(
            Fault::Forbidden,
            filled(QCoreApplication::translate("davsync::Server", "the server %1 refuses to store %2%3"),
                   answer.host, path, refusalReason(answer)));
    if (answer.status != 200 && answer.status != 201 && answer.status != 204)
        failOnAnswer(answer, filled(QCoreApplication::translate("davsync::Server", "storing %1"), path));
    // A weak etag means the server changed what it stored; it is no use for If-Match.
    return {.stored = true, .etag = isStrongEtag(answer.etag) ? answer.etag : std::string()};
}

// False means that the item has changed since the etag was given and is still there. With an empty
// etag it is removed whatever its version.
bool DavCollection::remove(const std::string& href, const std::string& ifMatchEtag) {
    const std::string path = memberPath(href);
    HttpRequest request{.method = "DELETE", .path = path, .answerLimit = 1u << 20};
    if (!ifMatchEtag.empty())
        request.headers.emplace_back("If-Match", ifMatchEtag);
    const HttpAnswer answer = session_->send(request);
    if (answer.status == 412)
        return false;
    // A 404 counts as success, since the item is gone as wanted. With 202 the server has accepted
    // the removal but may carry it out later.
    if (answer.status == 404 || answer.status == 200 || answer.status == 202 || answer.status == 204)
        return true;
    // Control must not come back from this call, as no value is returned after it.
    failOnAnswer(answer, filled(QCoreApplication::translate("davsync::Server", "removing %1"), path));
}

} // namespace davsync
