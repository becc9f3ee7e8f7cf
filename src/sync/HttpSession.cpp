/*
 * Carries out HTTP requests against one server with libcurl and reports failures as RemoteFailure.
 * The constructor checks the address, fixes the origin and sets the options that last; send() then
 * loops over sendOnce(), deciding on retries, redirects and which statuses become exceptions. The
 * curl callbacks gather one transfer into a Collected, and transportFault() translates curl's
 * error codes. One curl handle serves all requests of a session, so each transfer must replace
 * what the last one set, and two must not run at once.
 */
#include "sync/HttpSession.h"

#include "sync/Said.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <QUrl>
#include <condition_variable>
#include <curl/curl.h>
#include <mutex>
#include <string_view>

namespace davsync {

namespace {

// Counted over one send() call: five redirects are followed and the sixth throws.
constexpr int redirectLimit = 5;

// Hosts for which the constructor accepts plain http. The comparison is exact, so the host must be
// lower case and an IPv6 address must come without brackets.
bool isThisComputer(const std::string& host) {
    return host == "localhost" || host == "127.0.0.1" || host == "::1";
}

// Rounds down: 64u << 20 gives "64 MB", and anything under 1 << 20 gives "0 MB".
std::string megabytes(std::size_t bytes) {
    return std::to_string(bytes >> 20) + " MB";
}

// Sessions may be built on several threads; call_once makes the later ones wait until the first
// has finished the process-wide setup.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Header lines reach the callback with their line ending, which this removes along with the blanks
// around the value. Text of nothing but blanks gives an empty string.
std::string trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Header names are case-insensitive, so "ETag:" and "etag:" must both match. The casts are needed
// because tolower() is undefined for negative char values.
bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// What one transfer collects; reset when curl starts reading a further answer (an authentication step).
struct Collected {
    std::string body;
    std::string etag;
    std::string contentType;
    std::string location;
    // Most body bytes accepted; collectBody() compares against it before appending.
    std::size_t limit = 0;
    // Tells a write error caused by the limit from other write errors, which curl reports with the
    // same code.
    bool overLimit = false;
    // Not owned. It must be set before checkStop() runs and must outlive the transfer.
    const std::stop_token* stop = nullptr;
};

// Returning fewer bytes than offered makes curl give up with CURLE_WRITE_ERROR. With a limit of
// 100 and 90 bytes held, a piece of 20 is refused whole and overLimit is set; a piece of 10 still
// fits.
size_t collectBody(char* data, size_t size, size_t count, void* context) {
    auto& collected = *static_cast<Collected*>(context);
    const size_t length = size * count;
    if (collected.body.size() + length > collected.limit) {
        collected.overLimit = true;
        return 0;
    }
    collected.body.append(data, length);
    return length;
}

// Called with one header line at a time, not null-terminated, hence the copy by length. The full
// length is returned even for lines of no interest, since anything else would abort the transfer.
size_t collectHeader(char* data, size_t size, size_t count, void* context) {
    auto& collected = *static_cast<Collected*>(context);
    const size_t length = size * count;
    const std::string line(data, length);
    // A status line opens a further answer within the same transfer. In a Digest login a 401 comes
    // first, and its body and headers must not mix with those of the real answer.
    if (line.starts_with("HTTP/")) {
        collected.body.clear();
        collected.etag.clear();
        collected.contentType.clear();
        collected.location.clear();
        return length;
    }
    const auto colon = line.find(':');
    // The blank line that closes the headers ends up here.
    if (colon == std::string::npos)
        return length;
    const std::string value = trimmed(line.substr(colon + 1));
    if (startsWithNoCase(line, "etag:"))
        collected.etag = value;
    else if (startsWithNoCase(line, "content-type:"))
        collected.contentType = value;
    else if (startsWithNoCase(line, "location:"))
        collected.location = value;
    return length;
}

// Curl calls this regularly during a transfer, also while no data flows. A nonzero result ends the
// transfer with CURLE_ABORTED_BY_CALLBACK, which becomes Fault::Stopped.
int checkStop(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& collected = *static_cast<Collected*>(context);
    return collected.stop->stop_requested() ? 1 : 0;
}

RemoteFailure stopped(const std::string& host) {
    return RemoteFailure(
        Fault::Stopped,
        filled(QCoreApplication::translate("davsync::Server", "the exchange with %1 was stopped"), host));
}

// A transport fault, with whether the request surely never reached the server.
struct TransportFault {
    RemoteFailure failure;
    // Allows send() to repeat even a request that is not idempotent, so it may be true only where
    // the server cannot have acted on it. For certificate faults it also decides whether the
    // server's certificate is read.
    bool neverSent;
    // Makes send() throw AnswerTooLarge in place of the plain failure.
    bool tooLarge = false;
};

// Sorts curl's code into a Fault. Codes not listed end in the general failure at the bottom with
// neverSent false, because the request may have reached the server.
TransportFault transportFault(CURLcode code, const Collected& collected, const std::string& host) {
    const std::string reason = curl_easy_strerror(code);
    switch (code) {
    case CURLE_ABORTED_BY_CALLBACK:
        return {stopped(host), false};
    case CURLE_WRITE_ERROR:
    case CURLE_FILESIZE_EXCEEDED:
        // The size can be exceeded in two ways: curl sees an announced length above the maximum,
        // or collectBody() stops a body that grew past it. A write error without overLimit falls
        // through to the general failure.
        if (collected.overLimit || code == CURLE_FILESIZE_EXCEEDED)
            return {RemoteFailure(Fault::BadAnswer,
                                  filled(QCoreApplication::translate(
                                             "davsync::Server",
                                             "the answer from %1 is larger than %2 and was not read"),
                                         host, megabytes(collected.limit))),
                    false, true};
        break;
    // A timeout can strike after the request went out, so it does not count as never sent.
    case CURLE_OPERATION_TIMEDOUT:
        return {RemoteFailure(
                    Fault::TimedOut,
                    filled(QCoreApplication::translate("davsync::Server", "the server %1 stopped answering"),
                           host)),
                false};
    // False here lets send() go on to read the certificate to show. The unreadable certificate
    // file below sets true and so skips that, since its cause is a local file and not what the
    // server presented.
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return {RemoteFailure(Fault::CertificateUntrusted,
                              filled(QCoreApplication::translate("davsync::Server",
                                                                 "the certificate of %1 is not trusted (%2)"),
                                     host, reason)),
                false};
    case CURLE_SSL_CACERT_BADFILE:
        return {RemoteFailure(
                    Fault::CertificateUntrusted,
                    filled(QCoreApplication::translate(
                               "davsync::Server", "the certificate file given to trust %1 cannot be read"),
                           host)),
                true};
    case CURLE_COULDNT_RESOLVE_HOST:
        return {RemoteFailure(
                    Fault::Unreachable,
                    filled(QCoreApplication::translate("davsync::Server", "the server name %1 is not found"),
                           host)),
                true};
    case CURLE_COULDNT_CONNECT:
        return {RemoteFailure(Fault::Unreachable, filled(QCoreApplication::translate(
                                                             "davsync::Server", "no connection to %1 (%2)"),
                                                         host, reason)),
                true};
    default:
        break;
    }
    return {RemoteFailure(
                Fault::Unreachable,
                filled(QCoreApplication::translate("davsync::Server", "the exchange with %1 failed (%2)"),
                       host, reason)),
            false};
}

// The certificate the server shows, read over a connection that checks nothing and sends nothing (no
// request, no password): only so a person can compare its fingerprint and choose to trust it. Empty when
// it cannot be read.
ServerCertificate shownCertificate(const Origin& origin, const std::stop_token& stop) {
    ServerCertificate shown;
    shown.host = origin.host;
    CURL* easy = curl_easy_init();
    if (!easy)
        return shown;
    Collected collected;
    collected.stop = &stop;
    curl_easy_setopt(easy, CURLOPT_URL, origin.url("/").c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    // Curl stops once the connection and the TLS handshake are done, before any HTTP request is
    // written.
    curl_easy_setopt(easy, CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 0L);
    // Must be on before the transfer, or curl keeps no certificate details to ask for afterwards.
    curl_easy_setopt(easy, CURLOPT_CERTINFO, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, checkStop);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &collected);
    curl_certinfo* chain = nullptr;
    if (curl_easy_perform(easy) == CURLE_OK &&
        curl_easy_getinfo(easy, CURLINFO_CERTINFO, &chain) == CURLE_OK && chain && chain->num_of_certs > 0) {
        // The first of the chain is the server's own.
        constexpr std::string_view certField = "Cert:";
        // Fields are "name:value" strings. The text after "Cert:" is copied because the list
        // belongs to the curl handle and goes away with the cleanup below.
        for (curl_slist* field = chain->certinfo[0]; field; field = field->next)
            if (std::string_view(field->data).substr(0, certField.size()) == certField)
                shown.pem = std::string(field->data + certField.size());
    }
    curl_easy_cleanup(easy);
    // The fingerprint is taken over the binary certificate, so the PEM markers are cut and the
    // base64 between them decoded; the decoder passes over line breaks.
    const QByteArray der = QByteArray::fromBase64(QByteArray::fromStdString(shown.pem)
                                                      .replace("-----BEGIN CERTIFICATE-----", "")
                                                      .replace("-----END CERTIFICATE-----", ""));
    // Nothing usable was read, so the result carries the host alone, with no PEM and no
    // fingerprint.
    if (der.isEmpty()) {
        shown.pem.clear();
        return shown;
    }
    // 32 hash bytes as upper-case pairs joined by colons, in the form "AB:CD:...", 95 characters
    // long.
    shown.sha256Fingerprint =
        QCryptographicHash::hash(der, QCryptographicHash::Sha256).toHex(':').toUpper().toStdString();
    if (!shown.pem.empty() && shown.pem.back() != '\n')
        shown.pem += '\n';
    return shown;
}

} // namespace

// Owns the curl handle. The pointer stays null until the constructor has passed its address
// checks, so the destructor has to allow for that.
struct HttpSession::Handle {
    CURL* easy = nullptr;
    ~Handle() {
        if (easy)
            curl_easy_cleanup(easy);
    }
};

std::string Origin::url(const std::string& encodedPath) const {
    const std::string shownHost = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    return scheme + "://" + shownHost + ":" + std::to_string(port) + encodedPath;
}

// Slashes are kept as separators: "/a b/c.vcf" becomes "/a%20b/c.vcf". The input must be decoded,
// since a "%" in it is encoded as "%25" and an encoded path would be encoded twice.
std::string encodePath(const std::string& decodedPath) {
    return QUrl::toPercentEncoding(QString::fromStdString(decodedPath), "/").toStdString();
}

HttpSession::HttpSession(const ServerAddress& address, std::stop_token stop, HttpSettings settings)
    : stop_(std::move(stop)), settings_(settings), handle_(std::make_unique<Handle>()) {
    const QUrl url(QString::fromStdString(address.url), QUrl::StrictMode);
    // Scheme and host are kept in lower case because later origin checks compare them as exact
    // strings.
    origin_.scheme = url.scheme().toLower().toStdString();
    origin_.host = url.host(QUrl::FullyDecoded).toLower().toStdString();
    if (!url.isValid() || origin_.host.empty() || (origin_.scheme != "https" && origin_.scheme != "http"))
        throw RemoteFailure(Fault::Unreachable,
                            filled(QCoreApplication::translate(
                                "davsync::Server", "the server address is not an https:// address")));
    // Refused before a curl handle exists, so no connection is tried and the password goes
    // nowhere.
    if (origin_.scheme == "http" && !isThisComputer(origin_.host))
        throw RemoteFailure(
            Fault::PlainHttpRefused,
            filled(QCoreApplication::translate("davsync::Server",
                                               "plain http to %1 is refused: the password would travel "
                                               "unprotected; use https://"),
                   origin_.host));
    origin_.port = url.port(origin_.scheme == "https" ? 443 : 80);
    startPath_ = url.path(QUrl::FullyDecoded).toStdString();
    if (startPath_.empty() || startPath_.front() != '/')
        startPath_ = "/" + startPath_;

    initialiseCurlOnce();
    CURL* easy = curl_easy_init();
    if (!easy)
        throw RemoteFailure(
            Fault::Unreachable,
            filled(QCoreApplication::translate("davsync::Server", "the connection to %1 cannot be prepared"),
                   origin_.host));
    // Handed over at once, so that Handle frees it if anything later throws.
    handle_->easy = easy;
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // send() follows redirects itself, and sendOnce() passes on only locations on the same origin.
    // Letting curl follow them would bypass that check.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps curl from using signals for timeouts, which do not go together with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate be issued for this host name, in addition to the
    // chain check above.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!address.caFile.empty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, address.caFile.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(settings_.connectTimeout.count()));
    // Fewer than 16 bytes a second for lowSpeedTime ends the transfer as a timeout. No total time
    // is set, so a large answer may take long as long as it keeps moving.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 16L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(settings_.lowSpeedTime.count()));
    // With two methods allowed, curl first finds out which of them the server offers. One transfer
    // may therefore read a 401 before the real answer, which collectHeader() allows for.
    curl_easy_setopt(easy, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC | CURLAUTH_DIGEST));
    // curl copies the strings it is given, so the address may go.
    curl_easy_setopt(easy, CURLOPT_USERNAME, address.user.c_str());
    curl_easy_setopt(easy, CURLOPT_PASSWORD, address.password.c_str());
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Kestrova95");
    // Curl calls the progress function only when this is off, and stopping a transfer depends on
    // it.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, checkStop);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, collectHeader);
}

// Defaulted here, where Handle is complete, because unique_ptr needs the full type to delete it.
HttpSession::~HttpSession() = default;

bool HttpSession::pause(std::chrono::milliseconds length) {
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    return !wake.wait_for(lock, stop_, length, [] { return false; });
}

// Performs a single transfer to a decoded path. A failed transfer throws TransportFault for send()
// to judge; an HTTP error status is returned as an ordinary answer.
HttpAnswer HttpSession::sendOnce(const HttpRequest& request, const std::string& path) {
    CURL* easy = handle_->easy;
    Collected collected;
    collected.limit = request.answerLimit;
    collected.stop = &stop_;

    const std::string url = origin_.url(encodePath(path));
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // The handle remembers the previous request. This returns it to a plain GET without a body
    // before the new method and body are set.
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    // An empty PUT still needs this branch to go out as a request with a body of length zero. Curl
    // keeps a pointer to the body and does not copy it; request outlives the transfer, so that
    // holds.
    if (!request.body.empty() || request.method == "PUT") {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    }
    // Replaces just the method word, for example with PROPFIND. The null for GET clears a word
    // left by an earlier request.
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method == "GET" ? nullptr : request.method.c_str());
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.answerLimit));

    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers) {
        // A value that would start a header line of its own (an etag from elsewhere) is never sent.
        if ((name + value).find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
            // The list is plain C memory, so it has to be freed by hand before throwing.
            curl_slist_free_all(headers);
            throw RemoteFailure(
                Fault::BadAnswer,
                filled(QCoreApplication::translate("davsync::Server",
                                                   "a request to %1 would carry a line break in %2"),
                       origin_.host, name));
        }
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    }
    // An empty Content-Type stops curl from naming a form type; no "Expect: 100-continue" round trip.
    headers = curl_slist_append(headers, ("Content-Type: " + request.contentType).c_str());
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    // These point at a local of this call; the next call replaces them before curl uses them
    // again.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &collected);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &collected);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &collected);

    const CURLcode code = curl_easy_perform(easy);
    // Detached before it is freed, so the handle does not keep a dangling list.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(headers);
    if (code != CURLE_OK)
        throw transportFault(code, collected, origin_.host);

    HttpAnswer answer;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &answer.status);
    answer.body = std::move(collected.body);
    answer.etag = std::move(collected.etag);
    answer.contentType = std::move(collected.contentType);
    // The path actually asked, which after a redirect differs from the one in the request.
    answer.path = path;
    answer.host = origin_.host;
    if (!collected.location.empty()) {
        const QUrl base(QString::fromStdString(url));
        // Resolving against the current address lets a relative location work too.
        const QUrl target = base.resolved(QUrl(QString::fromStdString(collected.location)));
        const bool sameOrigin = target.scheme().toLower().toStdString() == origin_.scheme &&
                                target.host(QUrl::FullyDecoded).toLower().toStdString() == origin_.host &&
                                target.port(origin_.scheme == "https" ? 443 : 80) == origin_.port;
        // A redirect elsewhere is not followed: the answer keeps no location, so it reads as a plain answer.
        if (sameOrigin && target.isValid())
            answer.location = target.path(QUrl::FullyDecoded).toStdString();
    }
    return answer;
}

// Repeats sendOnce() until there is an answer to return or a reason to throw. Statuses below 500
// other than 401 go back to the caller, including 404 and redirects that are not followed, so
// callers must check the status themselves.
HttpAnswer HttpSession::send(const HttpRequest& request) {
    std::string path = request.path;
    int redirects = 0;
    for (int attempt = 1;; ++attempt) {
        // Tested at the top of each round, so no new request starts after a stop, even one that
        // came during a pause.
        if (stop_.stop_requested())
            throw stopped(origin_.host);
        // A tries setting of zero or less still means one attempt.
        const bool lastTry = attempt >= std::max(1, settings_.tries);
        const auto pauseBeforeNext = [&] {
            // The pause doubles with each attempt: a firstPause of 500 ms gives 500, 1000, then
            // 2000 ms.
            if (!pause(settings_.firstPause * (1 << (attempt - 1))))
                throw stopped(origin_.host);
        };
        HttpAnswer answer;
        try {
            answer = sendOnce(request, path);
        } catch (TransportFault& fault) {
            const bool mayRetry =
                fault.failure.fault() == Fault::Unreachable || fault.failure.fault() == Fault::TimedOut;
            // Thrown before the retry rules, since asking again would bring the same oversized
            // answer.
            if (fault.tooLarge)
                throw AnswerTooLarge(Fault::BadAnswer, fault.failure.what());
            // Opens a second connection to read the certificate, so the failure can carry it to
            // the user.
            if (fault.failure.fault() == Fault::CertificateUntrusted && origin_.scheme == "https" &&
                !fault.neverSent)
                throw RemoteFailure(fault.failure.fault(), fault.failure.what(),
                                    shownCertificate(origin_, stop_));
            // A fault such as a timeout may hide a request the server did carry out. Repeating is
            // therefore limited to idempotent requests and to those that surely never arrived.
            if (!mayRetry || lastTry || !(request.idempotent || fault.neverSent))
                throw fault.failure;
            pauseBeforeNext();
            continue;
        }
        const long status = answer.status;
        // 507 is left out because a full server will not have room a moment later; it gets its own
        // fault below. On the last try the status falls through to the throws at the end.
        if (status >= 500 && status != 507 && request.idempotent && !lastTry) {
            pauseBeforeNext();
            continue;
        }
        const bool redirect =
            status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
        if (redirect && request.followRedirects && !answer.location.empty()) {
            if (++redirects > redirectLimit)
                throw RemoteFailure(Fault::BadAnswer,
                                    filled(QCoreApplication::translate("davsync::Server",
                                                                       "the server %1 redirects in circles"),
                                           origin_.host));
            path = answer.location;
            // Cancels the loop's increment, so a redirect does not use up a try; redirectLimit
            // bounds these rounds instead.
            --attempt;
            continue;
        }
        if (status == 401)
            throw RemoteFailure(Fault::WrongLogin,
                                filled(QCoreApplication::translate(
                                           "davsync::Server",
                                           "the user name or password is wrong (the server %1 refused them)"),
                                       origin_.host));
        if (status == 507)
            throw RemoteFailure(
                Fault::ServerFull,
                filled(QCoreApplication::translate("davsync::Server", "the server %1 has no room left (507)"),
                       origin_.host));
        if (status >= 500)
            throw RemoteFailure(
                Fault::ServerError,
                filled(QCoreApplication::translate("davsync::Server", "the server %1 failed (%2)"),
                       origin_.host, std::to_string(status)));
        return answer;
    }
}

// Every branch throws, the default included, so call it after the statuses the caller accepts have
// been dealt with. The text in doing completes the sentence shown to the user, as in "while %2".
void failOnAnswer(const HttpAnswer& answer, const std::string& doing) {
    const std::string status = std::to_string(answer.status);
    switch (answer.status) {
    case 403:
        throw RemoteFailure(
            Fault::Forbidden,
            filled(QCoreApplication::translate("davsync::Server", "the server %1 does not allow %2 (403)"),
                   answer.host, doing));
    case 404:
        throw RemoteFailure(Fault::BadAnswer,
                            filled(QCoreApplication::translate(
                                       "davsync::Server", "the server %1 has nothing at %2 while %3 (404)"),
                                   answer.host, answer.path, doing));
    // Shares ServerFull with the 507 case in send(): in both the server will not take the data.
    case 413:
        throw RemoteFailure(
            Fault::ServerFull,
            filled(QCoreApplication::translate("davsync::Server",
                                               "the server %1 takes nothing this large while %2 (413)"),
                   answer.host, doing));
    default:
        throw RemoteFailure(
            Fault::BadAnswer,
            filled(QCoreApplication::translate("davsync::Server",
                                               "the server %1 gave an unexpected answer (%2) while %3"),
                   answer.host, status, doing));
    }
}

} // namespace davsync
