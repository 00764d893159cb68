/*
 * Builds, signs and sends one HTTP request to a social service and hands the result to a handler.
 * URL adds the parameters, authorization decides whether the account's token may go along, and
 * performRequestWithHandler sends the request through the thread's network manager. Every outcome
 * reaches the handler from the event loop, including an unusable URL, and never before the send
 * call returns.
 */
#include "platform/SocialRequest.h"

#include "platform/Log.h"
#include "platform/NetworkAccess.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

namespace {

// Queued on the application object, so the handler runs from the event loop after the caller has
// returned, as it would for a network reply.
void deliverLater(SocialRequest::Handler handler, SocialResponse response, QString error) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [handler = std::move(handler), response, error] {
            if (handler)
                handler(QByteArray(), response, error);
        },
        Qt::QueuedConnection);
}

} // namespace

std::shared_ptr<SocialRequest> SocialRequest::requestForServiceType(AccountType service, const QByteArray& method,
                                                                    const QUrl& url,
                                                                    const QMap<QString, QString>& parameters) {
    // Built with new because the constructor is private, which make_shared cannot reach.
    return std::shared_ptr<SocialRequest>(new SocialRequest(service, method, url, parameters));
}

SocialRequest::SocialRequest(AccountType service, QByteArray method, QUrl url, QMap<QString, QString> parameters)
    : m_service(service), m_method(std::move(method)), m_url(std::move(url)), m_parameters(std::move(parameters)) {}

QUrl SocialRequest::URL() const {
    if (m_parameters.isEmpty())
        return m_url;
    QUrl url = m_url;
    // The query starts from the URL's own, so items already there stay and the parameters follow
    // them in key order, the order the map keeps.
    QUrlQuery query(url);
    for (auto it = m_parameters.cbegin(); it != m_parameters.cend(); ++it)
        query.addQueryItem(it.key(), it.value());
    url.setQuery(query);
    return url;
}

bool SocialRequest::mayCarryCredential(const QUrl& url) {
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.host() == QLatin1String("localhost"))
        return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

std::optional<QByteArray> SocialRequest::authorization(const QUrl& url) const {
    if (!m_account || m_account->accessToken.isEmpty())
        return std::nullopt;
    if (m_account->accountType != m_service) {
        logLine(QStringLiteral("An account of another service cannot sign this request; it goes out unsigned"));
        return std::nullopt;
    }
    if (!mayCarryCredential(url)) {
        logLine(QStringLiteral("Not sending a credential over plain HTTP to %1; the request goes out unsigned")
                    .arg(url.host()));
        return std::nullopt;
    }
    return "Bearer " + m_account->accessToken.toUtf8();
}

void SocialRequest::performRequestWithHandler(Handler handler) {
    const QUrl url = URL();
    if (!url.isValid() || url.host().isEmpty()) {
        deliverLater(std::move(handler), SocialResponse{0, url}, QStringLiteral("The service has no usable URL"));
        return;
    }
    QNetworkRequest request(url);
    // Without a signature the header is left out and the request goes out unsigned.
    if (const auto signature = authorization(url))
        request.setRawHeader("Authorization", *signature);
    QNetworkReply* reply = NetworkAccess::threadManager().sendCustomRequest(request, m_method);
    NetworkAccess::limit(reply);
    // The connection holds this request until the reply is deleted.
    QObject::connect(
        reply, &QNetworkReply::finished, reply, [self = shared_from_this(), reply, handler = std::move(handler), url] {
            reply->deleteLater();
            // The status is 0 when no HTTP answer came, because the attribute is then empty.
            const SocialResponse response{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), url};
            if (NetworkAccess::isTransportFailure(*reply)) {
                if (handler)
                    handler(QByteArray(), response, reply->errorString());
                return;
            }
            // The whole reply may have come before the limit could stop it.
            const QByteArray body = reply->read(NetworkAccess::maxReplySize + 1);
            // Reading one byte past the limit separates a reply of exactly maxReplySize bytes,
            // which is delivered, from a longer one, which is not.
            if (body.size() > NetworkAccess::maxReplySize) {
                if (handler)
                    handler(QByteArray(), response,
                            QStringLiteral("The reply is larger than %1 bytes").arg(NetworkAccess::maxReplySize));
                return;
            }
            if (handler)
                handler(body, response, QString());
        });
}
