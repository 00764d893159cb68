/*
 * Sends signed GET requests to the microblog service for one account and sorts each reply into the
 * caller's success or failure callback. Each public call builds a path and parameters and passes
 * them to get. get reads the URL from the settings, signs the request with the stored account and
 * checks the outcome. Transport errors and statuses from 400 up go to failure as text. Other
 * bodies go to a parser that also reports JSON of the wrong shape as failure. An empty callback
 * simply drops that outcome.
 */
#include "platform/MicroblogClient.h"

#include "platform/SocialRequest.h"
#include "platform/SocialSettings.h"

#include <QJsonDocument>
#include <QJsonObject>

MicroblogClient::MicroblogClient(Account account) : m_account(std::move(account)) {}

void MicroblogClient::get(const QString& path, const QMap<QString, QString>& parameters,
                          std::function<void(const QByteArray& body)> success, Failure failure) const {
    // The settings are read on every call, so a changed service address applies from the next
    // request on.
    const QUrl url = SocialSettings::read().microblogURLWithPath(path);
    auto request = SocialRequest::requestForServiceType(AccountType::Twitter, "GET", url, parameters);
    request->setAccount(m_account);
    // The handler captures only the moved callbacks and not this, which is why the client may be
    // destroyed while the request is still running.
    request->performRequestWithHandler(
        [success = std::move(success),
         failure = std::move(failure)](const QByteArray& body, const SocialResponse& response, const QString& error) {
            // A non-null error string is a failure even when a status arrived, so it is checked
            // before the status.
            if (!error.isNull()) {
                if (failure)
                    failure(error);
            } else if (response.statusCode >= 400) {
                if (failure)
                    failure(QStringLiteral("The microblog answered with HTTP status %1").arg(response.statusCode));
            } else if (success) {
                success(body);
            }
        });
}

void MicroblogClient::verifyCredentials(std::function<void(const QString& username)> success, Failure failure) const {
    get(
        QStringLiteral("/1.1/account/verify_credentials.json"), {},
        [success = std::move(success), failure](const QByteArray& body) {
            const QJsonDocument reply = QJsonDocument::fromJson(body);
            // A body that is not JSON gives an empty object, and a missing or non-string
            // "screen_name" gives an empty name; both end in failure.
            const QString username = reply.object().value(QStringLiteral("screen_name")).toString();
            if (username.isEmpty()) {
                if (failure)
                    failure(QStringLiteral("The microblog's answer names no account"));
            } else if (success) {
                success(username);
            }
        },
        failure);
}

void MicroblogClient::fetchMentions(int count, std::function<void(const QJsonArray& mentions)> success,
                                    Failure failure) const {
    // count is passed on unchecked.
    const QMap<QString, QString> parameters{{QStringLiteral("count"), QString::number(count)},
                                            {QStringLiteral("include_rts"), QStringLiteral("1")}};
    get(
        QStringLiteral("/1.1/statuses/mentions_timeline.json"), parameters,
        [success = std::move(success), failure](const QByteArray& body) {
            const QJsonDocument reply = QJsonDocument::fromJson(body);
            // A JSON object answered with a status below 400, or an unparsable body, is not an
            // array and goes to failure.
            if (!reply.isArray()) {
                if (failure)
                    failure(QStringLiteral("The microblog's answer is not a list of mentions"));
            } else if (success) {
                success(reply.array());
            }
        },
        failure);
}
