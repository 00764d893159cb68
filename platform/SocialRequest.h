#pragma once

#include "platform/Account.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// The HTTP answer to a social request, as far as callers look at it.
struct SocialResponse {
    int statusCode = 0; // 0 when no answer came
    QUrl url;
};

// One request to a social service's web interface, signed with one of the system's accounts of
// that service (an "Authorization: Bearer" header carrying the account's token). Without an
// account it goes out unsigned. A token is only sent over HTTPS, or to this machine.
class SocialRequest : public std::enable_shared_from_this<SocialRequest> {
public:
    // `parameters` travel in the URL's query.
    static std::shared_ptr<SocialRequest> requestForServiceType(AccountType service, const QByteArray& method,
                                                                const QUrl& url,
                                                                const QMap<QString, QString>& parameters = {});

    void setAccount(const Account& account) { m_account = account; }
    QUrl URL() const; // with the parameters

    // Sends the request. The handler runs later on the GUI thread with the reply body, the response
    // and an error text, null when the exchange completed: HTTP error statuses still deliver their
    // body without error; only a transport failure (or an unusable URL) gives an error, and then no
    // body. The request keeps itself alive until its handler has run.
    using Handler =
        std::function<void(const QByteArray& responseData, const SocialResponse& response, const QString& error)>;
    void performRequestWithHandler(Handler handler);

    // Whether a credential may travel to `url`: over HTTPS, or to this machine.
    static bool mayCarryCredential(const QUrl& url);

private:
    SocialRequest(AccountType service, QByteArray method, QUrl url, QMap<QString, QString> parameters);
    std::optional<QByteArray> authorization(const QUrl& url) const;

    AccountType m_service;
    QByteArray m_method;
    QUrl m_url;
    QMap<QString, QString> m_parameters;
    std::optional<Account> m_account;
};
