/*
 * Turns a bridge reply into a refusal text: error entries in a top-level array win over the HTTP
 * status, and a reply that is absent or no array counts as having no entries.
 */
#include "bridge/BridgeRefusal.h"

#include "platform/TextForm.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

namespace {
constexpr int firstHTTPErrorStatus = 400;
}

std::optional<QString> bridgeRefusal(const std::optional<QJsonValue>& reply, int statusCode) {
    QStringList reasons;
    for (const QJsonValue& entry : reply ? reply->toArray() : QJsonArray()) {
        const QJsonObject object = entry.toObject();
        if (!object.contains(QStringLiteral("error")))
            continue;
        const QJsonValue description = object.value(QStringLiteral("error")).toObject().value(u"description");
        // An error without a string description is shown whole in its text form.
        reasons << (description.isString() ? description.toString() : textForm(object.value(QStringLiteral("error"))));
    }
    if (!reasons.isEmpty())
        return reasons.join(u'\n');
    if (statusCode >= firstHTTPErrorStatus)
        return QStringLiteral("The bridge answered with HTTP status %1").arg(statusCode);
    return std::nullopt;
}
