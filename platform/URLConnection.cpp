/*
 * Runs one HTTP request under a deadline and a reply-size bound, and relays what happens to the
 * delegate. start arms the deadline and sends plain http through HttpExchange, which reports back
 * to this object as its delegate; any other URL goes through the thread's QNetworkAccessManager.
 * Both paths pass through the private delegate overrides, which count bytes before forwarding.
 * Every end goes through stopTransport, which stops the deadline and the transport and calls
 * RequestHandover::handedOver. m_starting marks the time inside start, so a failure raised then
 * reaches the delegate from the event loop.
 */
#include "platform/URLConnection.h"

#include "platform/HttpExchange.h"
#include "platform/NetworkAccess.h"
#include "platform/RequestHandover.h"
#include "platform/Timer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

URLConnection::URLConnection(const URLRequest& request, URLConnectionDelegate* delegate)
    : m_request(request), m_delegate(delegate) {
    m_deadline.setSingleShot(true);
    // Qt's coarse timers may fire up to 5% early.
    m_deadline.setTimerType(Qt::PreciseTimer);
    // The deadline covers the whole exchange, so a reply that keeps trickling in still fails when
    // it runs out.
    connect(&m_deadline, &QTimer::timeout, this, [this] { fail(QStringLiteral("The server did not answer in time")); });
}

URLConnection::~URLConnection() {
    RequestHandover::handedOver(this);
    if (m_reply) {
        // The reply is disconnected before the abort, so the finished signal that the abort raises
        // does not reach this object.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void URLConnection::start() {
    // The deadline is armed before the transport starts, so connecting counts against it too.
    m_deadline.start(Clock::milliseconds(m_request.deadlineSeconds));
    m_starting = true;
    if (HttpExchange::carries(m_request.url)) {
        // This object is the exchange's delegate, so exchange data also passes the size check
        // before the real delegate sees it.
        m_exchange = std::make_unique<HttpExchange>(m_request, static_cast<URLConnectionDelegate*>(this));
        m_exchange->start();
    } else {
        startOnManager();
    }
    m_starting = false;
}

// TLS, proxies and every other URL: Qt's manager, at about three times the cost of a plain exchange.
void URLConnection::startOnManager() {
    QNetworkRequest networkRequest(m_request.url);
    // Without a body no upload device: Qt reports a request as sent only when it has none or a
    // non-empty one.
    QNetworkAccessManager& manager = NetworkAccess::threadManager();
    m_reply = m_request.body.isEmpty()
                  ? manager.sendCustomRequest(networkRequest, m_request.method, static_cast<QIODevice*>(nullptr))
                  : manager.sendCustomRequest(networkRequest, m_request.method, m_request.body);
    RequestHandover::started(this);
    // The connection is registered when sending starts and handed over once the request has gone
    // out. Every end path calls handedOver again.
    connect(m_reply, &QNetworkReply::requestSent, this, [this] { RequestHandover::handedOver(this); });
    connect(m_reply, &QNetworkReply::readyRead, this, [this] { connectionDidReceiveData(m_reply->readAll()); });
    connect(m_reply, &QNetworkReply::finished, this, &URLConnection::finished);
}

void URLConnection::finished() {
    QNetworkReply* reply = m_reply;
    // m_reply is cleared first, so stopTransport does not abort a reply that has already finished.
    // deleteLater keeps the reply readable for the rest of this call.
    m_reply = nullptr;
    reply->deleteLater();
    RequestHandover::handedOver(this);
    // Only a transport failure fails here; an HTTP error status still delivers its body and a
    // finish.
    if (NetworkAccess::isTransportFailure(*reply)) {
        connectionDidFailWithError(reply->errorString());
        return;
    }
    const QByteArray rest = reply->readAll();
    if (!rest.isEmpty()) {
        // The delegate may destroy this connection inside the data callback, or the size bound may
        // fail it, which stops the deadline. Either case ends here. For example, with a bound of
        // 100 and 80 bytes already received, a 30-byte rest fails the exchange.
        const QPointer<URLConnection> alive(this);
        connectionDidReceiveData(rest);
        if (!alive || !m_deadline.isActive())
            return;
    }
    // Without an HTTP status attribute, the finish carries 0.
    connectionDidFinishLoading(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
}

// The exchange may be inside one of its own callbacks; it is built to be destroyed there.
void URLConnection::stopTransport() {
    m_deadline.stop();
    m_exchange.reset();
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    RequestHandover::handedOver(this);
}

void URLConnection::fail(const QString& error) {
    stopTransport();
    if (!m_starting) {
        m_delegate->connectionDidFailWithError(error);
        return;
    }
    // The deferred failure has this object as its context, so it is dropped if the connection is
    // destroyed before it runs.
    QTimer::singleShot(0, this, [this, error] { m_delegate->connectionDidFailWithError(error); });
}

void URLConnection::connectionDidReceiveData(const QByteArray& chunk) {
    m_received += chunk.size();
    // The check is strictly greater, so a reply of exactly maxReplySize bytes passes.
    if (m_received > m_request.maxReplySize) {
        fail(QStringLiteral("The reply is larger than %1 bytes").arg(m_request.maxReplySize));
        return;
    }
    m_delegate->connectionDidReceiveData(chunk);
}

void URLConnection::connectionDidFinishLoading(int statusCode) {
    // The transport is stopped before the delegate hears of the finish, so the delegate may
    // destroy this connection inside the callback.
    stopTransport();
    m_delegate->connectionDidFinishLoading(statusCode);
}

void URLConnection::connectionDidFailWithError(const QString& error) {
    fail(error);
}
