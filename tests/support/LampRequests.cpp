#include "LampRequests.h"

#include "sim/SimBridge.h"

#include <QRegularExpression>

namespace {

QList<LampRequest> matching(const SimBridge& sim, const QString& method, const QRegularExpression& path) {
    QList<LampRequest> found;
    for (const SimRequest& request : sim.requests()) {
        const QRegularExpressionMatch match = path.match(request.path);
        if (request.method == method && match.hasMatch())
            found.append({match.captured(1).toInt(), request.body.toObject()});
    }
    return found;
}

} // namespace

QList<LampRequest> stateWrites(const SimBridge& sim) {
    static const QRegularExpression path(QStringLiteral("^/api/[^/]+/lights/(\\d+)/state$"));
    return matching(sim, QStringLiteral("PUT"), path);
}

QList<LampRequest> lampChanges(const SimBridge& sim) {
    static const QRegularExpression path(QStringLiteral("^/api/[^/]+/lights/(\\d+)$"));
    return matching(sim, QStringLiteral("PUT"), path);
}

QList<LampRequest> schedulesCreated(const SimBridge& sim) {
    static const QRegularExpression path(QStringLiteral("^/api/[^/]+/schedules$()"));
    static const QRegularExpression address(QStringLiteral("^/api/[^/]+/lights/(\\d+)/state$"));
    QList<LampRequest> schedules = matching(sim, QStringLiteral("POST"), path);
    for (LampRequest& schedule : schedules) {
        const QString commandAddress =
            schedule.body.value(QStringLiteral("command")).toObject().value(QStringLiteral("address")).toString();
        schedule.lamp = address.match(commandAddress).captured(1).toInt();
    }
    return schedules;
}

QList<int> lampsAlerted(const SimBridge& sim, const QString& alert) {
    QList<int> lamps;
    for (const LampRequest& write : stateWrites(sim))
        if (write.body.value(QStringLiteral("alert")).toString() == alert)
            lamps.append(write.lamp);
    return lamps;
}

QList<int> lampsOf(const QList<LampRequest>& requests) {
    QList<int> lamps;
    for (const LampRequest& request : requests)
        lamps.append(request.lamp);
    return lamps;
}
