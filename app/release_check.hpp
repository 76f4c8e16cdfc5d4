// The new-release check: one HTTPS GET of a short version text.
#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>

#include <optional>
#include <string>

namespace plumex {

struct ReleaseSource {
    QString url;          // https only; empty: no request
    int timeoutMs = 5000; // the whole request, connection and body
    qint64 maxBytes = 4096;
    // Certificate authorities to trust instead of the system's (tests);
    // empty: the system's.
    QList<QSslCertificate> caCertificates;
};

// The build's release address, the usual time-out and body cap.
ReleaseSource defaultReleaseSource();

// The body of the answer when it is valid UTF-8. Nothing on any failure: no
// address or not https, no connection, a failed TLS handshake or certificate
// test, an HTTP status other than 200, a redirect to a less safe address, a
// body larger than maxBytes, the time-out. Runs an event loop of its own
// (user input excluded) until the answer is in.
std::optional<std::string> fetchReleaseText(const ReleaseSource& source);

} // namespace plumex
