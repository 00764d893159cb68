#include "platform/URLConnection.h"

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

// Codes 1-199 are network and proxy failures, 301-399 protocol failures; the rest are HTTP
// statuses, which still carry a body the caller wants.
bool isTransportFailure(QNetworkReply::NetworkError code) {
    const int value = static_cast<int>(code);
    return (value >= 1 && value <= 199) || (value >= 301 && value <= 399);
}

} // namespace

URLConnection::URLConnection(const URLRequest& request, URLConnectionDelegate* delegate)
    : m_request(request), m_delegate(delegate) {}

URLConnection::~URLConnection() {
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void URLConnection::start() {
    QNetworkRequest networkRequest(m_request.url);
    networkRequest.setTransferTimeout(Clock::milliseconds(transferTimeoutSeconds));
    m_reply = threadManager().sendCustomRequest(networkRequest, m_request.method, m_request.body);
    connect(m_reply, &QNetworkReply::readyRead, this,
            [this] { m_delegate->connectionDidReceiveData(m_reply->readAll()); });
    connect(m_reply, &QNetworkReply::finished, this, &URLConnection::finished);
}

void URLConnection::finished() {
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();
    if (isTransportFailure(reply->error())) {
        m_delegate->connectionDidFailWithError(reply->errorString());
        return;
    }
    const QByteArray rest = reply->readAll();
    if (!rest.isEmpty())
        m_delegate->connectionDidReceiveData(rest);
    m_delegate->connectionDidFinishLoading();
}
