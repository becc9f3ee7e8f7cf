/*
 * Maps a server's host name to a PEM file under the application's data folder and stores
 * certificates there. Saving takes its path from the same function that callers use for lookup, so
 * both agree on the file. The bytes are written as given, without being parsed as PEM, and a later
 * save for the same host replaces the earlier file.
 */
#include "sync/window/TrustedCertificates.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDevice>
#include <QSaveFile>
#include <QStandardPaths>

namespace davsync {
namespace {

// A host name as DNS and addresses spell it: letters, digits, '-', '.', ':' of an IPv6 address; never a
// leading dot, so neither ".." nor a hidden file.
bool plainHost(const QString& host) {
    if (host.isEmpty() || host.size() > 253 || host.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : host) {
        const bool allowed = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                             (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                             (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') ||
                             c == QLatin1Char('.') || c == QLatin1Char(':');
        if (!allowed)
            return false;
    }
    return true;
}

QString certificateFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("certificates"));
}

} // namespace

std::optional<QString> trustedCertificateFile(const QString& host) {
    if (!plainHost(host))
        return std::nullopt;
    // Host names ignore case, so "Example.org" and "example.org" must lead to one file.
    QString name = host.toLower();
    // Windows file names cannot hold a colon. plainHost refuses '_', so the swap cannot make two
    // hosts share a file: "::1" becomes "__1.pem".
    name.replace(QLatin1Char(':'), QLatin1Char('_'));
    return QDir(certificateFolder()).filePath(name + QStringLiteral(".pem"));
}

std::optional<QString> keepTrustedCertificate(const QString& host, const QByteArray& pem, QString& problem) {
    const std::optional<QString> file = trustedCertificateFile(host);
    if (!file) {
        problem = QCoreApplication::translate("davsync::TrustedCertificates",
                                              "the server's name \"%1\" cannot name a file")
                      .arg(host);
        return std::nullopt;
    }
    if (!QDir().mkpath(certificateFolder())) {
        problem = QCoreApplication::translate("davsync::TrustedCertificates", "the folder %1 cannot be made")
                      .arg(certificateFolder());
        return std::nullopt;
    }
    // Runs on each save, so it also applies to a folder that already existed. On Unix the owner
    // needs the execute bit to reach the files inside.
    QFile::setPermissions(certificateFolder(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QSaveFile out(*file);
    if (!out.open(QIODevice::WriteOnly)) {
        problem = out.errorString();
        return std::nullopt;
    }
    // Private before it holds anything.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A short write skips commit(), and QSaveFile then discards its temporary file, so a
    // certificate kept earlier stays as it was.
    if (out.write(pem) != pem.size() || !out.commit()) {
        problem = out.errorString();
        return std::nullopt;
    }
    return file;
}

} // namespace davsync
