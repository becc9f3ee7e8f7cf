#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace davsync {

// Why talking to the server failed, as far as a person can act on it.
enum class Fault {
    Unreachable,          // no connection, name not found, connection dropped
    TimedOut,             // the server stopped answering
    WrongLogin,           // 401: user name or password
    Forbidden,            // 403
    ServerFull,           // 507 or a quota answer
    CertificateUntrusted, // TLS: the certificate is not trusted (or names another host)
    PlainHttpRefused,     // http:// to a host that is not this computer
    BadAnswer,            // an answer that cannot be read: broken XML, hrefs elsewhere, over the size limit
    ServerError,          // 5xx after the retries
    Stopped,              // the stop token was set
};

// The certificate a server showed that is not trusted here, so a person can compare its fingerprint with
// the one the server's owner gives and choose to trust it for this server.
struct ServerCertificate {
    std::string host;
    std::string sha256Fingerprint; // "AB:CD:..." over the certificate's DER bytes
    std::string pem;               // the certificate, to be kept as the one to trust
    bool empty() const { return pem.empty(); }
};

// A failure of the server or the way to it; the message names the cause for a person and never holds the
// password.
class RemoteFailure : public std::runtime_error {
public:
    RemoteFailure(Fault fault, const std::string& message, ServerCertificate certificate = {})
        : std::runtime_error(message), fault_(fault), certificate_(std::move(certificate)) {}
    Fault fault() const { return fault_; }
    // For CertificateUntrusted, the certificate the server showed, when it could be read.
    const ServerCertificate& certificate() const { return certificate_; }

private:
    Fault fault_;
    ServerCertificate certificate_;
};

// An item of a collection as a listing names it.
struct RemoteEntry {
    // The absolute path on the server with its percent escapes decoded ("/u/book/a b.vcf"), the same
    // whichever way the server wrote it; put, fetch and remove take paths in this form, inside the
    // collection.
    std::string href;
    std::string etag;
};

// What changed in a collection since a sync token, or all of it.
struct RemoteListing {
    bool complete = false;            // entries hold every item: whatever is not named is gone
    std::vector<RemoteEntry> changed; // new or changed items (all items when complete)
    std::vector<std::string> removed; // hrefs gone since the token (empty when complete)
    std::string syncToken;            // to give next time; empty when the server offers none
};

struct FetchedItem {
    std::string href;
    std::string etag;
    std::string text; // the vCard or iCalendar text
};

struct PutOutcome {
    bool stored = false; // false: 412, the item changed (or exists) on the server meanwhile
    std::string etag;    // the new etag when the server said it; empty when it did not
};

// One address book or calendar on the server. Every call may throw RemoteFailure.
class RemoteCollection {
public:
    virtual ~RemoteCollection() = default;

    // The collection's path (absolute, ending in '/').
    virtual std::string path() const = 0;

    // The collection's ctag now, which moves with any change of its items; empty when the server offers
    // none. A request of its own: some servers read every item to answer it.
    virtual std::string changeTag() = 0;

    // Changes since a token (sync-collection where the server offers it); with an empty token, or a token
    // the server no longer knows, or no sync-collection, every item with its etag (complete = true).
    virtual RemoteListing changesSince(const std::string& syncToken) = 0;

    // Items by href, fetched in batches. Hrefs the server no longer has are left out; items over the size
    // limit are left out and named in skipped.
    virtual std::vector<FetchedItem> fetch(const std::vector<std::string>& hrefs,
                                           std::vector<std::string>& skipped) = 0;

    // Writes an item: with an etag, only if the server's item still has it (If-Match); without one, only if
    // the href is free (If-None-Match: *).
    virtual PutOutcome put(const std::string& href, const std::string& text,
                           const std::string& ifMatchEtag) = 0;

    // Removes an item if it still has the etag; false on 412. An item already gone counts as removed.
    virtual bool remove(const std::string& href, const std::string& ifMatchEtag) = 0;
};

} // namespace davsync
