#include "sim/SimBridge.h"

#include <cmath>

namespace {

bool isWholeIn(const QJsonValue& value, double low, double high) {
    const double n = value.toDouble();
    return value.isDouble() && n == std::trunc(n) && n >= low && n <= high;
}

bool isValidXy(const QJsonValue& value) {
    const QJsonArray xy = value.toArray();
    return value.isArray() && xy.size() == 2 && std::all_of(xy.begin(), xy.end(), [](const QJsonValue& c) {
               return c.isDouble() && c.toDouble() >= 0 && c.toDouble() <= 1;
           });
}

// Whether a state key is known, and whether its value is one the bridge takes.
std::optional<bool> stateValueAccepted(const QString& key, const QJsonValue& value) {
    if (key == u"on")
        return value.isBool();
    if (key == u"bri" || key == u"sat")
        return isWholeIn(value, 0, 255);
    if (key == u"hue")
        return isWholeIn(value, 0, 65535);
    if (key == u"ct")
        return isWholeIn(value, 153, 500);
    if (key == u"transitiontime")
        return isWholeIn(value, 0, 65535);
    if (key == u"xy")
        return isValidXy(value);
    if (key == u"alert")
        return value == QJsonValue(u"none"_qs) || value == QJsonValue(u"select"_qs) ||
               value == QJsonValue(u"lselect"_qs);
    if (key == u"effect")
        return value == QJsonValue(u"none"_qs) || value == QJsonValue(u"colorloop"_qs);
    return std::nullopt;
}

QString colorModeSetBy(const QString& key) {
    if (key == u"hue" || key == u"sat")
        return QStringLiteral("hs");
    if (key == u"xy" || key == u"ct")
        return key;
    return QString();
}

} // namespace

int SimBridge::addLight(const QString& name, int number) {
    if (number <= 0)
        number = m_lights.isEmpty() ? 1 : m_lights.lastKey() + 1;
    const QJsonObject state{{QStringLiteral("on"), false},
                            {QStringLiteral("bri"), 254},
                            {QStringLiteral("hue"), 8418},
                            {QStringLiteral("sat"), 140},
                            {QStringLiteral("effect"), u"none"_qs},
                            {QStringLiteral("xy"), QJsonArray{0.4573, 0.41}},
                            {QStringLiteral("ct"), 366},
                            {QStringLiteral("alert"), u"none"_qs},
                            {QStringLiteral("colormode"), u"ct"_qs},
                            {QStringLiteral("reachable"), true}};
    m_lights.insert(number, QJsonObject{{QStringLiteral("state"), state},
                                        {QStringLiteral("type"), QStringLiteral("Extended color light")},
                                        {QStringLiteral("name"), name},
                                        {QStringLiteral("modelid"), QStringLiteral("LCT001")},
                                        {QStringLiteral("swversion"), QStringLiteral("66009461")}});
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
    if (!m_lights.contains(number))
        return;
    QJsonObject lamp = m_lights.value(number);
    QJsonObject merged = lamp.value(QStringLiteral("state")).toObject();
    for (auto it = state.begin(); it != state.end(); ++it)
        merged.insert(it.key(), it.value());
    lamp.insert(QStringLiteral("state"), merged);
    m_lights.insert(number, lamp);
}

std::optional<SimBridge::Reply> SimBridge::refusedLampRequest(int number, const QString& address,
                                                              const QJsonValue& body) const {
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
    QJsonArray entries;
    QJsonObject changed;
    const QJsonObject changes = body.toObject();
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        const QString key = it.key();
        const std::optional<bool> accepted = stateValueAccepted(key, it.value());
        if (!accepted) {
            entries.append(
                errorEntry(6, address + u'/' + key, QStringLiteral("parameter, %1, not available").arg(key)));
        } else if (!*accepted) {
            const QString shown = it.value().toVariant().toString();
            entries.append(errorEntry(7, address + u'/' + key,
                                      QStringLiteral("invalid value, %1, for parameter, %2").arg(shown, key)));
        } else {
            entries.append(QJsonObject{{QStringLiteral("success"), QJsonObject{{address + u'/' + key, it.value()}}}});
            if (key != u"transitiontime")
                changed.insert(key, it.value());
            if (const QString mode = colorModeSetBy(key); !mode.isNull())
                changed.insert(QStringLiteral("colormode"), mode);
        }
    }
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
        if (key != u"name") {
            entries.append(
                errorEntry(6, address + u'/' + key, QStringLiteral("parameter, %1, not available").arg(key)));
            continue;
        }
        const QString name = it.value().toString();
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
