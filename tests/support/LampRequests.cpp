/*
 * Picks requests out of the simulated bridge's log by HTTP method and by a path pattern whose
 * first capture is the lamp number, pairing each match with its JSON body. Two bodyOf overloads
 * let one template serve both the in-process log, whose body is already JSON, and the
 * out-of-process log, whose body is text. The other helpers build on these lists, and colorWriteTo
 * builds an expected body from the lamp's default kind.
 */
#include "LampRequests.h"

#include "sim/SimBridge.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace {

QJsonObject bodyOf(const SimRequest& request) {
    return request.body.toObject();
}

QJsonObject bodyOf(const SimBridgeProcess::Request& request) {
    // Text that is not valid JSON, or not an object, gives an empty object.
    return QJsonDocument::fromJson(request.body.toUtf8()).object();
}

template <class Request>
QList<LampRequest> matching(const QList<Request>& requests, const QString& method, const QRegularExpression& path) {
    QList<LampRequest> found;
    for (const Request& request : requests) {
        // Requests keep their logged order. For "/api/key/lights/3/state" capture 1 is "3", so the
        // lamp is 3.
        const QRegularExpressionMatch match = path.match(request.path);
        if (request.method == method && match.hasMatch())
            found.append({match.captured(1).toInt(), bodyOf(request)});
    }
    return found;
}

const QRegularExpression& stateWritePath() {
    static const QRegularExpression path(QStringLiteral("^/api/[^/]+/lights/(\\d+)/state$"));
    return path;
}

} // namespace

QList<LampRequest> stateWrites(const SimBridge& sim) {
    return matching(sim.requests(), QStringLiteral("PUT"), stateWritePath());
}

QList<LampRequest> stateWrites(const QList<SimBridgeProcess::Request>& requests) {
    return matching(requests, QStringLiteral("PUT"), stateWritePath());
}

QList<LampRequest> lampChanges(const SimBridge& sim) {
    static const QRegularExpression path(QStringLiteral("^/api/[^/]+/lights/(\\d+)$"));
    return matching(sim.requests(), QStringLiteral("PUT"), path);
}

QList<LampRequest> schedulesCreated(const SimBridge& sim) {
    // The trailing empty group makes capture 1 an empty string, so each schedule starts with lamp
    // 0 until it is replaced below.
    static const QRegularExpression path(QStringLiteral("^/api/[^/]+/schedules$()"));
    QList<LampRequest> schedules = matching(sim.requests(), QStringLiteral("POST"), path);
    for (LampRequest& schedule : schedules) {
        const QString commandAddress =
            schedule.body.value(QStringLiteral("command")).toObject().value(QStringLiteral("address")).toString();
        // The command address is matched against the state-write pattern; when it is not one, the
        // capture is empty and the lamp stays 0.
        schedule.lamp = stateWritePath().match(commandAddress).captured(1).toInt();
    }
    return schedules;
}

// A lamp appears once for every matching write, so repeated flashes show up as repeats.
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

QJsonObject colorWriteTo(int number, const QJsonObject& color, int mireds) {
    // Every kind of lamp gets "on" and the brightness taken from the colour, dimmable ones
    // included.
    QJsonObject body{{QStringLiteral("on"), true}, {QStringLiteral("bri"), color.value(QStringLiteral("bri"))}};
    // The kind comes from the simulator's default lamp for that number, so the expected body holds
    // only for the default lamp set.
    switch (SimBridge::defaultKind(number)) {
    case SimLampKind::Color:
        body.insert(QStringLiteral("hue"), color.value(QStringLiteral("hue")));
        body.insert(QStringLiteral("sat"), color.value(QStringLiteral("sat")));
        break;
    case SimLampKind::ColorTemperature:
        body.insert(QStringLiteral("ct"), mireds);
        break;
    case SimLampKind::Dimmable:
        break;
    }
    return body;
}
