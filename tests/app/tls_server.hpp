// A loopback HTTPS server for the release check, with a certificate
// authority and a server certificate for 127.0.0.1 that openssl makes when
// the tests run. It serves on the GUI thread: the check's own event loop
// runs it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QUrl>

#include <string>

namespace plumex::test {

struct TestAuthority {
    QSslCertificate ca;
    QSslCertificate server;
    QSslKey key;
    std::string failure; // why none could be made; empty when made
};

// Made once per test program; a failure says why (openssl missing, no TLS
// in Qt).
const TestAuthority& testAuthority();

class TlsServer : public QTcpServer {
public:
    // Answers every request with `response` (status line, headers and body
    // as sent); a silent server takes the connection and never answers.
    TlsServer(const TestAuthority& authority, QByteArray response, bool silent = false);
    QUrl url(const QString& path = QStringLiteral("/release.txt")) const;
    int requests() const { return requests_; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    const TestAuthority& authority_;
    QByteArray response_;
    bool silent_;
    int requests_ = 0;
};

// "HTTP/1.1 <status>" with that body and a Content-Length.
QByteArray httpResponse(const QByteArray& status, const QByteArray& body, const QByteArray& headers = {});

} // namespace plumex::test
