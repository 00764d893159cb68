#include "sim/SimBridge.h"

namespace {

const QStringList scheduleKeys{QStringLiteral("name"),      QStringLiteral("description"), QStringLiteral("command"),
                               QStringLiteral("time"),      QStringLiteral("localtime"),   QStringLiteral("status"),
                               QStringLiteral("autodelete")};

bool isCommand(const QJsonValue& value) {
    const QJsonObject command = value.toObject();
    return command.value(QStringLiteral("address")).isString() && command.value(QStringLiteral("method")).isString() &&
           command.value(QStringLiteral("body")).isObject();
}

} // namespace

QJsonObject SimBridge::schedules() const {
    return m_schedules;
}

SimBridge::Reply SimBridge::scheduleCreation(const QJsonValue& body) {
    const QString address = QStringLiteral("/schedules");
    if (!body.isObject())
        return json(QJsonArray{errorEntry(2, address, QStringLiteral("body contains invalid json"))});
    const QJsonObject schedule = body.toObject();
    QJsonArray errors;
    for (const QString& key : schedule.keys()) {
        if (!scheduleKeys.contains(key))
            errors.append(errorEntry(6, address + u'/' + key, QStringLiteral("parameter, %1, not available").arg(key)));
    }
    const bool hasTime = schedule.contains(QStringLiteral("time")) || schedule.contains(QStringLiteral("localtime"));
    if (!isCommand(schedule.value(QStringLiteral("command"))) || !hasTime)
        errors.append(errorEntry(5, address, QStringLiteral("invalid/missing parameters in body")));
    if (!errors.isEmpty())
        return json(errors);
    const QString id = QString::number(m_schedules.size() + 1);
    m_schedules.insert(id, schedule);
    return json(QJsonArray{QJsonObject{{QStringLiteral("success"), QJsonObject{{QStringLiteral("id"), id}}}}});
}
