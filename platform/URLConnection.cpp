#include "platform/URLConnection.h"

#include "platform/RequestHandover.h"
#include "platform/Timer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>

namespace {

// As a system transport gives up on a silent peer; on the layer's clock, so tests can hurry it.
constexpr double transferTimeoutSeconds = 60;

QNetworkAccessManager& threadManager() {
    thread_local QNetworkAccessManager* manager = [] {
        auto* made = new QNetworkAccessManager;
        made->setAutoDeleteReplies(false);
        QObject::connect(QThread::currentThread(), &QThread::finished, made, &QObject::deleteLater);
        return made;
    }();
    return *manager;
}

// Codes 1-99 are network failures: the exchange broke off, also after its status line. Proxy
// (101-199) and protocol (301-399) codes are failures only when no status line came, since Qt
// gives some HTTP statuses such codes too (400 and 418 a protocol one, 407 a proxy one). Every
// other code stands for an HTTP status, whose body the caller still wants.
bool isTransportFailure(const QNetworkReply& reply) {
    const int code = static_cast<int>(reply.error());
    if (code >= 1 && code <= 99)
        return true;
    const bool statusArrived = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    return !statusArrived && ((code >= 101 && code <= 199) || (code >= 301 && code <= 399));
}

} // namespace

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
    QNetworkRequest networkRequest(m_request.url);
    networkRequest.setTransferTimeout(Clock::milliseconds(transferTimeoutSeconds));
    // Without a body no upload device: Qt reports a request as sent only when it has none or a
    // non-empty one.
    m_reply =
        m_request.body.isEmpty()
            ? threadManager().sendCustomRequest(networkRequest, m_request.method, static_cast<QIODevice*>(nullptr))
            : threadManager().sendCustomRequest(networkRequest, m_request.method, m_request.body);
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
    if (isTransportFailure(*reply)) {
        m_delegate->connectionDidFailWithError(reply->errorString());
        return;
    }
    const QByteArray rest = reply->readAll();
    if (!rest.isEmpty())
        m_delegate->connectionDidReceiveData(rest);
    m_delegate->connectionDidFinishLoading(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
}
