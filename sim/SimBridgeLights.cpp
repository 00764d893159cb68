/*
 * Keeps the simulated lamps in a map sorted by number, and answers the two lamp requests route
 * sends here: PUT /lights/N/state and PUT /lights/N. Both first pass refusedLampRequest, then
 * judge each key of the body on its own and collect one success or error entry per key. SimLamps
 * decides from the lamp's kind what its state accepts. Accepted changes are merged into the stored
 * lamp through setLightState.
 */
#include "sim/SimBridge.h"

#include "sim/SimLamps.h"

#include <algorithm>

SimLampKind SimBridge::defaultKind(int number) {
    static const SimLampKind turns[] = {SimLampKind::Color, SimLampKind::ColorTemperature, SimLampKind::Dimmable};
    // Numbers cycle through the three kinds: 1 is Color, 2 ColorTemperature, 3 Dimmable, and 4 is
    // Color again, since (4 - 1) % 3 = 0. Numbers below 1 count as 1, which keeps the index in
    // range.
    return turns[(std::max(number, 1) - 1) % 3];
}

int SimBridge::nextLightNumber() const {
    // One past the highest number in use, not the lowest gap: with lamps 1 and 5 the next is 6,
    // and after removing lamp 5 it is 2.
    return m_lights.isEmpty() ? 1 : m_lights.lastKey() + 1;
}

int SimBridge::addLight(const QString& name, int number) {
    // The kind comes from the number actually used, so an automatically numbered lamp gets the
    // kind of its number.
    const int used = number > 0 ? number : nextLightNumber();
    return addLight(name, used, defaultKind(used));
}

int SimBridge::addLight(const QString& name, int number, SimLampKind kind) {
    if (number <= 0)
        number = nextLightNumber();
    // An existing lamp with this number is replaced, losing its name and state.
    m_lights.insert(number, SimLamps::lampObject(name, kind));
    return number;
}

void SimBridge::removeLight(int number) {
    m_lights.remove(number);
}

void SimBridge::setReachable(int number, bool reachable) {
    setLightState(number, QJsonObject{{QStringLiteral("reachable"), reachable}});
}

QJsonObject SimBridge::light(int number) const {
    return m_lights.value(number);
}

void SimBridge::setLightState(int number, const QJsonObject& state) {
    // Unknown lamps are ignored, so setReachable on a missing number does nothing.
    if (!m_lights.contains(number))
        return;
    QJsonObject lamp = m_lights.value(number);
    QJsonObject merged = lamp.value(QStringLiteral("state")).toObject();
    // A shallow merge: each given key replaces the stored value whole, and keys that are not given
    // keep their values.
    for (auto it = state.begin(); it != state.end(); ++it)
        merged.insert(it.key(), it.value());
    lamp.insert(QStringLiteral("state"), merged);
    m_lights.insert(number, lamp);
}

std::optional<SimBridge::Reply> SimBridge::refusedLampRequest(int number, const QString& address,
                                                              const QJsonValue& body) const {
    // A missing lamp is reported before a bad body, so invalid JSON sent to an unknown lamp gets
    // error 3.
    if (!m_lights.contains(number))
        return json(QJsonArray{errorEntry(3, address, QStringLiteral("resource, %1, not available").arg(address))});
    if (!body.isObject())
        return json(QJsonArray{errorEntry(2, address, QStringLiteral("body contains invalid json"))});
    return std::nullopt;
}

SimBridge::Reply SimBridge::lightStateChange(int number, const QJsonValue& body) {
    const QString address = QStringLiteral("/lights/%1/state").arg(number);
    if (const auto refused = refusedLampRequest(number, address, body))
        return *refused;
    const SimLampKind kind = SimLamps::kindOf(m_lights.value(number));
    const QJsonObject changes = body.toObject();
    const QJsonValue switchedTo = changes.value(QStringLiteral("on"));
    // Whether the lamp will be on after this request: an "on" in the same body wins, otherwise the
    // current state decides. A lamp that is off accepts keys that need it on only together with
    // "on": true, and "on": false refuses such keys in the same body.
    const bool endsOn =
        switchedTo.isBool() ? switchedTo.toBool() : m_lights.value(number)["state"].toObject()["on"].toBool();
    QJsonArray entries;
    QJsonObject changed;
    // Each key is judged on its own, in sorted key order; one refused key does not stop the others
    // from being applied.
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        const QString key = it.key();
        const QString parameter = address + u'/' + key;
        // valueAccepted has three outcomes. No value means the kind has no such key (error 6),
        // false means the value is out of range (error 7), and true means it is acceptable.
        const std::optional<bool> accepted = SimLamps::valueAccepted(kind, key, it.value());
        if (!accepted) {
            entries.append(errorEntry(6, parameter, QStringLiteral("parameter, %1, not available").arg(key)));
        } else if (!*accepted) {
            const QString shown = it.value().toVariant().toString();
            entries.append(
                errorEntry(7, parameter, QStringLiteral("invalid value, %1, for parameter, %2").arg(shown, key)));
        } else if (!endsOn && SimLamps::needsLampOn(key)) {
            entries.append(errorEntry(
                201, parameter, QStringLiteral("parameter, %1, is not modifiable. Device is set to off.").arg(key)));
        } else {
            entries.append(QJsonObject{{QStringLiteral("success"), QJsonObject{{parameter, it.value()}}}});
            // transitiontime is acknowledged but never stored in the state; a key that sets a
            // colour mode also records that colormode.
            if (key != u"transitiontime")
                changed.insert(key, it.value());
            if (const QString mode = SimLamps::colorModeSetBy(key); !mode.isNull())
                changed.insert(QStringLiteral("colormode"), mode);
        }
    }
    // All accepted changes are merged at once after the loop, so the on/off check above used the
    // state from before this request.
    setLightState(number, changed);
    return json(entries);
}

SimBridge::Reply SimBridge::lightChange(int number, const QJsonValue& body) {
    const QString address = QStringLiteral("/lights/%1").arg(number);
    if (const auto refused = refusedLampRequest(number, address, body))
        return *refused;
    QJsonArray entries;
    const QJsonObject changes = body.toObject();
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        const QString key = it.key();
        // Only "name" can change here; every other key gets error 6, and the loop goes on.
        if (key != u"name") {
            entries.append(
                errorEntry(6, address + u'/' + key, QStringLiteral("parameter, %1, not available").arg(key)));
            continue;
        }
        const QString name = it.value().toString();
        // A name must be a string of 1 to 32 UTF-16 units. For a value that is not a string, the
        // error shows an empty value, because toString() yields empty text.
        if (!it.value().isString() || name.isEmpty() || name.size() > 32) {
            entries.append(errorEntry(7, address + QStringLiteral("/name"),
                                      QStringLiteral("invalid value, %1, for parameter, name").arg(name)));
            continue;
        }
        QJsonObject lamp = m_lights.value(number);
        lamp.insert(QStringLiteral("name"), name);
        m_lights.insert(number, lamp);
        entries.append(
            QJsonObject{{QStringLiteral("success"), QJsonObject{{address + QStringLiteral("/name"), name}}}});
    }
    return json(entries);
}
