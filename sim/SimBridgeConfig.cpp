/*
 * Builds the config object that goes into the full state, and answers PUT /config. Each key of a
 * PUT body gets its own success or error entry in the reply array.
 */
#include "sim/SimBridge.h"

// Every known user appears in the whitelist under the same fixed name; linkbutton is
// linkButtonPressed() at the moment the state is built.
QJsonObject SimBridge::config() const {
    QJsonObject whitelist;
    for (const QString& user : m_users)
        whitelist.insert(user, QJsonObject{{QStringLiteral("name"), QStringLiteral("simulated")}});
    return QJsonObject{{QStringLiteral("name"), m_bridgeName},
                       {QStringLiteral("swversion"), QStringLiteral("01041302")},
                       {QStringLiteral("apiversion"), QStringLiteral("1.41.0")},
                       {QStringLiteral("mac"), QStringLiteral("00:17:88:4a:5b:6c")},
                       {QStringLiteral("ipaddress"), QStringLiteral("127.0.0.1")},
                       {QStringLiteral("linkbutton"), linkButtonPressed()},
                       {QStringLiteral("whitelist"), whitelist}};
}

// Of the settings a client may change, the simulation takes touchlink only: the search for new
// lamps near the bridge, which bridges start on a true value and end by themselves.
SimBridge::Reply SimBridge::configChange(const QJsonValue& body) {
    const QString address = QStringLiteral("/config");
    // A body that is not an object, including an array, gets one error 2 and nothing else.
    if (!body.isObject())
        return json(QJsonArray{errorEntry(2, address, QStringLiteral("body contains invalid json"))});
    const QJsonObject changes = body.toObject();
    QJsonArray entries;
    // Keys come in QJsonObject's sorted order, so the entries follow that order and not the
    // request's; an empty object yields an empty array.
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        const QString parameter = address + u'/' + it.key();
        // Only the literal true is accepted. {"touchlink": false} gets error 7, "invalid value,
        // false, for parameter, touchlink", and any other key gets error 6.
        if (it.key() != u"touchlink")
            entries.append(errorEntry(6, parameter, QStringLiteral("parameter, %1, not available").arg(it.key())));
        else if (it.value() != QJsonValue(true))
            entries.append(errorEntry(
                7, parameter,
                QStringLiteral("invalid value, %1, for parameter, touchlink").arg(it.value().toVariant().toString())));
        else
            entries.append(QJsonObject{{QStringLiteral("success"), QJsonObject{{parameter, true}}}});
    }
    return json(entries);
}
