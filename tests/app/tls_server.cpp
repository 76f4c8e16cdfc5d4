/*
 * Makes a certificate authority with the openssl command and runs a loopback HTTPS server on a
 * certificate it signed. testAuthority() builds the set once and keeps it; when a step fails, the
 * reason is left in `failure`, which callers must check before using the certificates. Unless the
 * server is silent, each connection gets a TLS socket that collects bytes up to the blank line
 * ending the request header, counts the request, writes the fixed response and disconnects.
 */
#include "tests/app/tls_server.hpp"

#include <QFile>
#include <QSslSocket>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace plumex::test {

namespace {

TestAuthority makeAuthority()
{
    TestAuthority a;
    if (!QSslSocket::supportsSsl()) {
        a.failure = "Qt has no TLS back end here";
        return a;
    }
    if (std::system("openssl version > /dev/null 2>&1") != 0) {
        a.failure = "openssl is not installed";
        return a;
    }
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("plumex-test-ca-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of the statement, so openssl finds the file complete.
    // The address entry has to match the host in url(), or verification would fail.
    std::ofstream(dir / "server.ext") << "subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                                         "basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n";
    const std::string d = dir.string();
    const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    // The authority comes first because it signs the server's request. The && chain stops at the
    // first failing command, whose status then becomes that of the whole line.
    const std::string commands = "(cd '" + d + "' && openssl req -x509" + ec
        + " -keyout ca.key -out ca.pem -days 2"
          " -subj '/CN=Plumex Test CA' -addext basicConstraints=critical,CA:TRUE"
          " -addext keyUsage=critical,keyCertSign,cRLSign"
          " && openssl req"
        + ec
        + " -keyout server.key -out server.csr -subj '/CN=127.0.0.1'"
          " && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem"
          " -days 2 -extfile server.ext)";
    if (std::system((commands + " > /dev/null 2>&1").c_str()) != 0) {
        a.failure = "openssl could not make the test certificates";
        return a;
    }
    auto read = [&](const char* name) {
        QFile f(QString::fromStdString((dir / name).string()));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    a.ca = QSslCertificate(read("ca.pem"));
    a.server = QSslCertificate(read("server.pem"));
    a.key = QSslKey(read("server.key"), QSsl::Ec);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    if (a.ca.isNull() || a.server.isNull() || a.key.isNull())
        a.failure = "the test certificates could not be read";
    return a;
}

} // namespace

const TestAuthority& testAuthority()
{
    static const TestAuthority authority = makeAuthority();
    return authority;
}

QByteArray httpResponse(const QByteArray& status, const QByteArray& body, const QByteArray& headers)
{
    // Headers passed in must each end with CRLF, since the blank line follows them directly.
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n"
        + headers + "\r\n" + body;
}

TlsServer::TlsServer(const TestAuthority& authority, QByteArray response, bool silent)
    : authority_(authority), response_(std::move(response)), silent_(silent)
{
    listen(QHostAddress::LocalHost, 0);
}

QUrl TlsServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(serverPort()).arg(path));
}

void TlsServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new QSslSocket(this);
    socket->setSocketDescriptor(descriptor);
    if (silent_)
        return; // connected, and nothing more
    socket->setLocalCertificate(authority_.server);
    socket->setPrivateKey(authority_.key);
    // Shared by the calls of the handler, because a request may arrive in several pieces.
    auto request = std::make_shared<QByteArray>();
    connect(socket, &QSslSocket::readyRead, socket, [this, socket, request] {
        *request += socket->readAll();
        if (!request->contains("\r\n\r\n"))
            return;
        ++requests_;
        socket->write(response_);
        // Pending output is still sent before the connection closes.
        socket->disconnectFromHost();
    });
    socket->startServerEncryption();
}

} // namespace plumex::test
