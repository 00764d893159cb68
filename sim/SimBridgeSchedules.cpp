/*
 * Validates and stores the schedules created by POST /schedules. scheduleCreation checks the body
 * against the allowed keys and the helpers here, and gathers every error instead of stopping at
 * the first. It stores the schedule only when no errors were found. schedules() and the full state
 * return the stored schedules under their numeric ids.
 */
#include "sim/SimBridge.h"

#include <QDateTime>

namespace {

// The only keys a schedule body may carry; any other key gets error 6.
const QStringList scheduleKeys{QStringLiteral("name"),      QStringLiteral("description"), QStringLiteral("command"),
                               QStringLiteral("time"),      QStringLiteral("localtime"),   QStringLiteral("status"),
                               QStringLiteral("autodelete")};

// Bridges keep names and descriptions of these lengths at most.
constexpr int longestName = 32;
constexpr int longestDescription = 64;

// A command is an object whose address and method are strings and whose body is an object. A value
// that is not an object reads as an empty one and fails.
bool isCommand(const QJsonValue& value) {
    const QJsonObject command = value.toObject();
    return command.value(QStringLiteral("address")).isString() && command.value(QStringLiteral("method")).isString() &&
           command.value(QStringLiteral("body")).isObject();
}

// A value that is not a string fails; length is counted in UTF-16 code units by QString::size().
bool isTextOfAtMost(const QJsonValue& value, int length) {
    return value.isString() && value.toString().size() <= length;
}

// An absolute moment still to come: "time" in UTC, "localtime" in the bridge's own zone.
bool isFutureMoment(const QJsonValue& value, Qt::TimeSpec zone) {
    // The text must match this format exactly, with no zone or fractions: "2099-01-01T08:00:00"
    // parses, "2099-01-01T08:00:00Z" does not. setTimeSpec then reads the same clock time in the
    // given zone, and the comparison is made in UTC.
    QDateTime moment = QDateTime::fromString(value.toString(), QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    if (!value.isString() || !moment.isValid())
        return false;
    moment.setTimeSpec(zone);
    return moment > QDateTime::currentDateTimeUtc();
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
    const auto invalid = [&](const QString& key) {
        const QString shown = schedule.value(key).toVariant().toString();
        errors.append(errorEntry(7, address + u'/' + key,
                                 QStringLiteral("invalid value, %1, for parameter, %2").arg(shown, key)));
    };
    // Every unknown key gets its own error 6, and checking continues, so the reply lists all
    // problems.
    for (const QString& key : schedule.keys()) {
        if (!scheduleKeys.contains(key))
            errors.append(errorEntry(6, address + u'/' + key, QStringLiteral("parameter, %1, not available").arg(key)));
    }
    if (schedule.contains(QStringLiteral("name")) &&
        !isTextOfAtMost(schedule.value(QStringLiteral("name")), longestName))
        invalid(QStringLiteral("name"));
    if (schedule.contains(QStringLiteral("description")) &&
        !isTextOfAtMost(schedule.value(QStringLiteral("description")), longestDescription))
        invalid(QStringLiteral("description"));
    if (schedule.contains(QStringLiteral("localtime")) &&
        !isFutureMoment(schedule.value(QStringLiteral("localtime")), Qt::LocalTime))
        invalid(QStringLiteral("localtime"));
    if (schedule.contains(QStringLiteral("time")) && !isFutureMoment(schedule.value(QStringLiteral("time")), Qt::UTC))
        invalid(QStringLiteral("time"));
    const QJsonValue status = schedule.value(QStringLiteral("status"));
    // A status that is not a string never equals either text, so it is invalid as well.
    if (schedule.contains(QStringLiteral("status")) && status != QStringLiteral("enabled") &&
        status != QStringLiteral("disabled"))
        invalid(QStringLiteral("status"));
    const bool hasTime = schedule.contains(QStringLiteral("time")) || schedule.contains(QStringLiteral("localtime"));
    // Error 5 also covers a schedule with neither time nor localtime, even when its command is
    // valid.
    if (!isCommand(schedule.value(QStringLiteral("command"))) || !hasTime)
        errors.append(errorEntry(5, address, QStringLiteral("invalid/missing parameters in body")));
    // Any error means nothing is stored.
    if (!errors.isEmpty())
        return json(errors);
    // Ids count up from the number of stored schedules: the first is "1" and the third is "3".
    const QString id = QString::number(m_schedules.size() + 1);
    QJsonObject kept = schedule;
    // As some bridges do: a schedule that does not say it is enabled is kept disabled.
    if (!kept.contains(QStringLiteral("status")))
        kept.insert(QStringLiteral("status"), QStringLiteral("disabled"));
    m_schedules.insert(id, kept);
    return json(QJsonArray{QJsonObject{{QStringLiteral("success"), QJsonObject{{QStringLiteral("id"), id}}}}});
}
