/*
 * Describes the three simulated lamp kinds in the bridge's JSON and judges state writes against
 * them. lampObject builds a lamp's listing from its kind's default state, type string and model.
 * kindOf reads the kind back from that type string, so the strings written and the strings
 * compared must stay the same. valueAccepted first asks takesKey whether the kind has the key at
 * all, then checks the value's JSON type and range. needsLampOn and colorModeSetBy let the caller
 * decide which keys an off lamp refuses and which colormode a write leaves.
 */
#include "sim/SimLamps.h"

#include <QJsonArray>

#include <cmath>

namespace {

const QString colorType = QStringLiteral("Extended color light");
const QString colorTemperatureType = QStringLiteral("Color temperature light");
const QString dimmableType = QStringLiteral("Dimmable light");

bool isWholeIn(const QJsonValue& value, double low, double high) {
    const double n = value.toDouble();
    return value.isDouble() && n == std::trunc(n) && n >= low && n <= high;
}

bool isValidXy(const QJsonValue& value) {
    const QJsonArray xy = value.toArray();
    // Both coordinates must be numbers within [0, 1], so [0.5] and [0.5, 1.2] both fail.
    return value.isArray() && xy.size() == 2 && std::all_of(xy.begin(), xy.end(), [](const QJsonValue& c) {
               return c.isDouble() && c.toDouble() >= 0 && c.toDouble() <= 1;
           });
}

bool isOneOf(const QJsonValue& value, const QStringList& texts) {
    return value.isString() && texts.contains(value.toString());
}

bool takesKey(SimLampKind kind, const QString& key) {
    static const QStringList everyLamp{QStringLiteral("on"), QStringLiteral("bri"), QStringLiteral("alert"),
                                       QStringLiteral("transitiontime")};
    if (everyLamp.contains(key))
        return true;
    // ct is taken by colour and colour-temperature lamps but not by dimmable ones.
    if (key == u"ct")
        return kind != SimLampKind::Dimmable;
    static const QStringList colorOnly{QStringLiteral("hue"), QStringLiteral("sat"), QStringLiteral("xy"),
                                       QStringLiteral("effect")};
    // Keys outside both lists, such as reachable or colormode, are taken by no kind.
    return kind == SimLampKind::Color && colorOnly.contains(key);
}

// The kinds nest: dimmable fields are a subset of colour-temperature fields, which are a subset of
// colour fields. Each early return therefore leaves out the richer kinds' keys.
QJsonObject stateOf(SimLampKind kind) {
    QJsonObject state{{QStringLiteral("on"), false},
                      {QStringLiteral("bri"), 254},
                      {QStringLiteral("alert"), u"none"_qs},
                      {QStringLiteral("reachable"), true}};
    if (kind == SimLampKind::Dimmable)
        return state;
    state.insert(QStringLiteral("ct"), 366);
    state.insert(QStringLiteral("colormode"), u"ct"_qs);
    if (kind == SimLampKind::ColorTemperature)
        return state;
    state.insert(QStringLiteral("hue"), 8418);
    state.insert(QStringLiteral("sat"), 140);
    state.insert(QStringLiteral("effect"), u"none"_qs);
    state.insert(QStringLiteral("xy"), QJsonArray{0.4573, 0.41});
    return state;
}

} // namespace

namespace SimLamps {

QJsonObject lampObject(const QString& name, SimLampKind kind) {
    const QString type = kind == SimLampKind::Color              ? colorType
                         : kind == SimLampKind::ColorTemperature ? colorTemperatureType
                                                                 : dimmableType;
    const QString model = kind == SimLampKind::Color              ? QStringLiteral("LCT001")
                          : kind == SimLampKind::ColorTemperature ? QStringLiteral("LTW001")
                                                                  : QStringLiteral("LWB010");
    return QJsonObject{{QStringLiteral("state"), stateOf(kind)},
                       {QStringLiteral("type"), type},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("modelid"), model},
                       {QStringLiteral("swversion"), QStringLiteral("66009461")}};
}

SimLampKind kindOf(const QJsonObject& lamp) {
    const QString type = lamp.value(QStringLiteral("type")).toString();
    if (type == colorTemperatureType)
        return SimLampKind::ColorTemperature;
    if (type == dimmableType)
        return SimLampKind::Dimmable;
    // Any other type string, including a missing type, reads as a colour lamp.
    return SimLampKind::Color;
}

std::optional<bool> valueAccepted(SimLampKind kind, const QString& key, const QJsonValue& value) {
    if (!takesKey(kind, key))
        return std::nullopt;
    if (key == u"on")
        return value.isBool();
    if (key == u"bri" || key == u"sat")
        return isWholeIn(value, 0, 255);
    // transitiontime shares hue's range of 0 to 65535.
    if (key == u"hue" || key == u"transitiontime")
        return isWholeIn(value, 0, 65535);
    if (key == u"ct")
        return isWholeIn(value, 153, 500);
    if (key == u"xy")
        return isValidXy(value);
    if (key == u"alert")
        return isOneOf(value, {QStringLiteral("none"), QStringLiteral("select"), QStringLiteral("lselect")});
    // Only effect can reach this line, since every other key takesKey allows has returned above.
    // It accepts none or colorloop.
    return isOneOf(value, {QStringLiteral("none"), QStringLiteral("colorloop")});
}

bool needsLampOn(const QString& key) {
    static const QStringList keys{QStringLiteral("bri"), QStringLiteral("hue"), QStringLiteral("sat"),
                                  QStringLiteral("ct"),  QStringLiteral("xy"),  QStringLiteral("effect")};
    // on, alert and transitiontime are absent from this list, so an off lamp still takes them.
    return keys.contains(key);
}

QString colorModeSetBy(const QString& key) {
    if (key == u"hue" || key == u"sat")
        return QStringLiteral("hs");
    // xy and ct name their own mode. For example, "ct" gives "ct", "sat" gives "hs" and "on" gives
    // a null string.
    if (key == u"xy" || key == u"ct")
        return key;
    return QString();
}

} // namespace SimLamps
