/*
 * Asks the bridge to create a user for this device type and passes the username it chose to a
 * callback. Separately, generateUsername makes a local username by hashing a random UUID and the
 * process ID with MD5String. The POST body carries only the device type, and the reply is scanned
 * for the first success entry that holds a username.
 */
#include "bridge/RZHue.h"

#include "bridge/BridgeURL.h"
#include "bridge/MD5String.h"
#include "bridge/RZJSONConnection.h"
#include "platform/TextForm.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

namespace {

// The username of the reply's first success entry; null when there is none.
QString assignedUsername(const QByteArray& reply) {
    // A body that is not JSON, or is not an array, becomes an empty array here, so the loop runs
    // zero times and the null string is returned. Entries whose success object lacks a string
    // username are skipped.
    for (const QJsonValue& entry : parsedReplyBody(reply).value_or(QJsonValue()).toArray()) {
        const QJsonValue username =
            entry.toObject().value(QStringLiteral("success")).toObject().value(QStringLiteral("username"));
        if (username.isString())
            return username.toString();
    }
    return QString();
}

} // namespace

void RZHue::registerUsername(std::function<void(QString assigned)> onAssigned) {
    // Bridges since 2016 refuse a body that proposes a username and always make one up themselves.
    const QJsonObject body{{QStringLiteral("devicetype"), m_deviceType}};
    const URLRequest request{bridgeURL(textForm(m_host), {}), "POST",
                             QJsonDocument(body).toJson(QJsonDocument::Compact)};
    const auto connection = RZJSONConnection::initWithRequest(request);
    // Without a callback no completion is set: the request is still sent, and its answer is
    // ignored.
    if (onAssigned) {
        connection->setCompletionBlock([onAssigned](const RZJSONResult& result, const std::optional<QString>&) {
            const QByteArray* reply = std::get_if<QByteArray>(&result);
            // No root object is set, so a finished exchange delivers raw bytes, while a transport
            // failure delivers std::monostate. In that case reply is null and nothing is reported,
            // so onAssigned never hears of errors.
            const QString assigned = reply ? assignedUsername(*reply) : QString();
            if (!assigned.isNull())
                onAssigned(assigned);
        });
    }
    connection->start();
}

QString RZHue::generateUsername() {
    return MD5String(QUuid::createUuid().toString() + u'-' + QString::number(QCoreApplication::applicationPid()));
}
