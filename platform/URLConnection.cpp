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
    : request_(request), delegate_(delegate) {}

URLConnection::~URLConnection() {
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
}

void URLConnection::start() {
    QNetworkRequest networkRequest(request_.url);
    networkRequest.setTransferTimeout(Clock::milliseconds(transferTimeoutSeconds));
    reply_ = threadManager().sendCustomRequest(networkRequest, request_.method, request_.body);
    connect(reply_, &QNetworkReply::readyRead, this,
            [this] { delegate_->connectionDidReceiveData(reply_->readAll()); });
    connect(reply_, &QNetworkReply::finished, this, &URLConnection::finished);
}

void URLConnection::finished() {
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->deleteLater();
    if (isTransportFailure(reply->error())) {
        delegate_->connectionDidFailWithError(reply->errorString());
        return;
    }
    const QByteArray rest = reply->readAll();
    if (!rest.isEmpty())
        delegate_->connectionDidReceiveData(rest);
    delegate_->connectionDidFinishLoading();
}
