/*
 * Builds bridge API URLs only for hosts that are a bare name or a bracketed IPv6 address with an
 * optional port of up to five digits; each segment is percent-encoded, so "a/b" becomes "a%2Fb".
 */
#include "bridge/BridgeURL.h"

#include <QRegularExpression>

namespace {

bool isPlainHost(const QString& host) {
    static const QRegularExpression pattern(QStringLiteral(R"(^(\[[0-9A-Fa-f:.]+\]|[A-Za-z0-9._-]+)(:[0-9]{1,5})?$)"));
    return pattern.match(host).hasMatch();
}

QString pathSegment(const QString& text) {
    // Keep the characters a path segment allows unencoded, so "(null)" reads as it is.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "!$&'()*+,;=:@"));
}

} // namespace

QUrl bridgeURL(const QString& host, const QStringList& segments) {
    if (!isPlainHost(host))
        return QUrl();
    QStringList encoded;
    for (const QString& segment : segments)
        encoded << pathSegment(segment);
    return QUrl(QStringLiteral("http://") + host + QStringLiteral("/api/") + encoded.join(u'/'), QUrl::StrictMode);
}
