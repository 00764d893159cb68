#pragma once

#include <QStringList>
#include <QUrl>

// "http://HOST/api/" followed by the segments joined with "/". The host must be a plain host
// name or address with an optional port, and each segment stays one path segment, so a value
// from outside (a discovery answer, a stored username) can never change which resource is
// addressed; a host that is no host gives an invalid URL, which fails like an unknown host.
QUrl bridgeURL(const QString& host, const QStringList& segments);
