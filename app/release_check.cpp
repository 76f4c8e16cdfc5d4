/*
 * Downloads a short text over HTTPS and holds the caller until the answer is complete, refused or
 * timed out. The network call is asynchronous, so a local event loop waits for it, while the timer
 * and the read handler share one failure flag and one buffer with the checks after the loop.
 */
#include "app/release_check.hpp"

#include "plumex_config.hpp"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTextCodec>
#include <QTimer>
#include <QUrl>

namespace plumex {

ReleaseSource defaultReleaseSource()
{
    ReleaseSource source;
    source.url = QString::fromUtf8(kReleaseUrl.data(), static_cast<int>(kReleaseUrl.size()));
    return source;
}

std::optional<std::string> fetchReleaseText(const ReleaseSource& source)
{
    const QUrl url(source.url, QUrl::StrictMode);
    if (source.url.isEmpty() || !url.isValid() || url.scheme() != QLatin1String("https"))
        return std::nullopt;

    QNetworkRequest request(url);
    // A redirect is followed only to an address at least as safe: never to
    // plain HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(3);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!source.caCertificates.isEmpty())
        tls.setCaCertificates(source.caCertificates);
    request.setSslConfiguration(tls);

    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(request);
    QByteArray body;
    bool failed = false;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, reply, [&] {
        failed = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        // One byte beyond the cap is allowed in, so that an oversized body shows itself: with
        // maxBytes 4096 and 4000 bytes held, at most 97 more are read, and a total of 4097 fails
        // the test below.
        body += reply->read(source.maxBytes + 1 - body.size());
        if (body.size() > source.maxBytes) {
            failed = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(source.timeoutMs);
    // abort() also emits finished, so the time-out and an oversized body end the loop too.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();
    if (!failed && reply->bytesAvailable() > 0)
        body += reply->read(source.maxBytes + 1 - body.size());
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool good =
        !failed && reply->error() == QNetworkReply::NoError && status == 200 && body.size() <= source.maxBytes;
    delete reply;
    if (!good)
        return std::nullopt;

    QTextCodec::ConverterState state;
    // The decoded text is dropped; only the counters matter. A body cut off inside a multi-byte
    // character leaves remainingChars above zero.
    QTextCodec::codecForName("UTF-8")->toUnicode(body.constData(), body.size(), &state);
    if (state.invalidChars > 0 || state.remainingChars > 0)
        return std::nullopt;
    return body.toStdString();
}

} // namespace plumex
