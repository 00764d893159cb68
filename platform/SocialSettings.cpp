/*
 * Reads the service endpoints and the application identifier from the environment, falls back to
 * built-in defaults when a variable is unset, and joins paths onto an endpoint.
 */
#include "platform/SocialSettings.h"

#include "platform/Log.h"

#include <QRegularExpression>

namespace {

const char* const graphVariable = "LUMETTA_SOCIAL_GRAPH_URL";
const char* const microblogVariable = "LUMETTA_MICROBLOG_URL";
const char* const appIdVariable = "LUMETTA_FACEBOOK_APP_ID";

// The identifier the application presents to the social network; not a secret.
const QString defaultFacebookAppId = QStringLiteral("5829104736251840");

QUrl endpoint(const char* variable, const QString& fallback) {
    // Only an unset variable gives the default; a variable set to anything unusable, even an empty
    // one, gives an invalid URL.
    if (!qEnvironmentVariableIsSet(variable))
        return QUrl(fallback);
    const QUrl url(qEnvironmentVariable(variable), QUrl::StrictMode);
    const bool usable = url.isValid() && (url.scheme() == "http" || url.scheme() == "https") && !url.host().isEmpty() &&
                        url.userInfo().isEmpty();
    if (usable)
        return url;
    logLine(QStringLiteral("%1 is not an http(s) URL; nothing will be sent there").arg(variable));
    return QUrl();
}

QString appIdSetting() {
    if (!qEnvironmentVariableIsSet(appIdVariable))
        return defaultFacebookAppId;
    // Surrounding spaces are dropped; anything but exactly 16 digits after that falls back to the
    // built-in identifier.
    const QString id = qEnvironmentVariable(appIdVariable).trimmed();
    static const QRegularExpression sixteenDigits(QStringLiteral("^[0-9]{16}$"));
    if (sixteenDigits.match(id).hasMatch())
        return id;
    logLine(QStringLiteral("%1 is not 16 digits; using the application's own identifier").arg(appIdVariable));
    return defaultFacebookAppId;
}

} // namespace

SocialSettings SocialSettings::read() {
    return SocialSettings{endpoint(graphVariable, QStringLiteral("https://graph.facebook.com")),
                          endpoint(microblogVariable, QStringLiteral("https://api.twitter.com")), appIdSetting()};
}

QUrl SocialSettings::withPath(const QUrl& base, const QString& path) {
    if (!base.isValid() || base.isEmpty())
        return QUrl();
    QUrl url = base;
    QString prefix = base.path();
    while (prefix.endsWith(u'/'))
        prefix.chop(1);
    url.setPath(prefix + (path.startsWith(u'/') ? path : u'/' + path));
    // Any query on the base is dropped, so a configured URL's query never reaches the request.
    url.setQuery(QString());
    return url;
}
