#include "platform/URLConnection.h"

#include "platform/HttpExchange.h"
#include "platform/NetworkAccess.h"
#include "platform/RequestHandover.h"
#include "platform/Timer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

URLConnection::URLConnection(const URLRequest& request, URLConnectionDelegate* delegate)
    : m_request(request), m_delegate(delegate) {}

URLConnection::~URLConnection() {
    RequestHandover::handedOver(this);
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void URLConnection::start() {
    if (HttpExchange::carries(m_request.url)) {
        m_exchange = std::make_unique<HttpExchange>(m_request, m_delegate);
        m_exchange->start();
        return;
    }
    startOnManager();
}

// TLS, proxies and every other URL: Qt's manager, at about three times the cost of a plain exchange.
void URLConnection::startOnManager() {
    QNetworkRequest networkRequest(m_request.url);
    networkRequest.setTransferTimeout(Clock::milliseconds(NetworkAccess::transferTimeoutSeconds));
    // Without a body no upload device: Qt reports a request as sent only when it has none or a
    // non-empty one.
    QNetworkAccessManager& manager = NetworkAccess::threadManager();
    m_reply = m_request.body.isEmpty()
                  ? manager.sendCustomRequest(networkRequest, m_request.method, static_cast<QIODevice*>(nullptr))
                  : manager.sendCustomRequest(networkRequest, m_request.method, m_request.body);
    RequestHandover::started(this);
    connect(m_reply, &QNetworkReply::requestSent, this, [this] { RequestHandover::handedOver(this); });
    connect(m_reply, &QNetworkReply::readyRead, this,
            [this] { m_delegate->connectionDidReceiveData(m_reply->readAll()); });
    connect(m_reply, &QNetworkReply::finished, this, &URLConnection::finished);
}

void URLConnection::finished() {
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();
    RequestHandover::handedOver(this);
    if (NetworkAccess::isTransportFailure(*reply)) {
        m_delegate->connectionDidFailWithError(reply->errorString());
        return;
    }
    const QByteArray rest = reply->readAll();
    if (!rest.isEmpty())
        m_delegate->connectionDidReceiveData(rest);
    m_delegate->connectionDidFinishLoading(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
}
