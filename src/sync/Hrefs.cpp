/*
 * Turns hrefs taken from server answers into decoded local paths and tests where those paths lie.
 * hrefPath() resolves an href against the session's origin and throws when it leads elsewhere;
 * isMemberPath() then compares plain strings, so both of its arguments must be decoded and the
 * collection must have the form collectionPath() gives.
 */
#include "sync/Hrefs.h"

#include "sync/Said.h"

#include <QString>
#include <QUrl>
#include <algorithm>

namespace davsync {

std::string hrefPath(const std::string& href, const Origin& origin) {
    const auto refuse = [&](const std::string& why) -> std::string {
        throw RemoteFailure(
            Fault::BadAnswer,
            filled(QCoreApplication::translate("davsync::Server", "the server %1 named %2; it is not used"),
                   origin.host, why));
    };
    const QUrl written(QString::fromStdString(href), QUrl::StrictMode);
    if (!written.isValid())
        return refuse(
            filled(QCoreApplication::translate("davsync::Server", "an address that cannot be read")));
    // An href like "//other/x" has no scheme and passes here, but resolving it changes the host,
    // which the origin check refuses.
    if (written.isRelative() && !written.path().startsWith('/'))
        return refuse(filled(QCoreApplication::translate("davsync::Server", "a relative address")));
    const QUrl base(QString::fromStdString(origin.url("/")));
    const QUrl resolved = base.resolved(written);
    const int defaultPort = origin.scheme == "https" ? 443 : 80;
    if (resolved.scheme().toLower().toStdString() != origin.scheme ||
        resolved.host(QUrl::FullyDecoded).toLower().toStdString() != origin.host ||
        resolved.port(defaultPort) != origin.port)
        return refuse(filled(QCoreApplication::translate("davsync::Server", "an address on another server")));
    std::string path = resolved.path(QUrl::FullyDecoded).toStdString();
    if (path.empty() || path.front() != '/' ||
        std::any_of(path.begin(), path.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        return refuse(filled(
            QCoreApplication::translate("davsync::Server", "an address with characters no path holds")));
    // Dots that were escaped are still a way out of the collection once the path is sent.
    for (const auto& segment : QString::fromStdString(path).split('/'))
        if (segment == "." || segment == "..")
            return refuse(filled(
                QCoreApplication::translate("davsync::Server", "an address that climbs out of its folder")));

    return path;
}

// "/a" and "/a//" both become "/a/"; an empty path becomes "/", and "/" stays as it is.
std::string collectionPath(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path != "/")
        path += '/';
    return path;
}

// For the collection "/a/", "/a/b.ics" and "/a/b/" are members, while "/a/" and "/a/b/c" are not.
// Without its closing slash, "/a" would also match "/ab".
bool isMemberPath(const std::string& path, const std::string& collection) {
    if (path.size() <= collection.size() || !path.starts_with(collection))
        return false;
    const std::string rest = path.substr(collection.size());
    const auto slash = rest.find('/');
    return rest != "." && rest != ".." && (slash == std::string::npos || slash == rest.size() - 1);
}

} // namespace davsync
