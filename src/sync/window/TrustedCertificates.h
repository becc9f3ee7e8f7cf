#pragma once

#include <QString>
#include <optional>

namespace davsync {

// Certificates a person chose to trust for a server, one PEM file per host in the user's data folder
// (certificates/HOST.pem), readable by the user alone.

// The file that holds or would hold the certificate trusted for a host; none for a host whose name
// cannot be a file name of its own (so no name a server gives can reach another path).
std::optional<QString> trustedCertificateFile(const QString& host);

// Keeps the certificate as the one trusted for the host: written beside its place and then moved there,
// private to the user. The file's path, or none with problem saying why.
std::optional<QString> keepTrustedCertificate(const QString& host, const QByteArray& pem, QString& problem);

} // namespace davsync
