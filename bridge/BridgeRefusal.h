#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

// Why a bridge did not take a request, in words for the user: the descriptions of its reply's
// error entries, one a line; its HTTP status when it answered with an HTTP error and no such
// entries; nothing when it took the request.
std::optional<QString> bridgeRefusal(const std::optional<QJsonValue>& reply, int statusCode);
