/*
 * Builds a bridge object from a made-up full-state document, shaped as a read of the bridge's API
 * would leave it, so tests get a populated bridge with no network. lampState derives each lamp's
 * values from its index, so no two lamps look alike.
 */
#include "SnapshotFixture.h"

#include "bridge/RZHue.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

QJsonObject lampState(int index, bool colorless) {
    static const char* modes[] = {"hs", "xy", "ct"};
    // Lamp index 1, for example, is off, with bri 11, hue 182, sat 253, xy [0.3127, 0.330], ct 154
    // and colormode "xy".
    QJsonObject state{{"on", index % 2 == 0}, {"bri", 10 + index}, {"reachable", true}};
    if (colorless)
        return state;
    state.insert("hue", 182 * index);
    state.insert("sat", 254 - index);
    state.insert("xy", QJsonArray{0.3127, 0.329 + index / 1000.0});
    state.insert("ct", 153 + index);
    state.insert("colormode", modes[index % 3]);
    return state;
}

} // namespace

std::shared_ptr<RZHue> snapshotOfBridge(int lamps, const QString& host, const QString& username) {
    QJsonObject lights;
    for (int i = 0; i < lamps; ++i) {
        // The last lamp is colourless only when there are two or more lamps; a single lamp keeps
        // its colour.
        const bool colorless = i == lamps - 1 && lamps > 1;
        lights.insert(QString::number(i + 1),
                      QJsonObject{{"name", QStringLiteral("Lamp %1").arg(i)},
                                  {"type", colorless ? "Dimmable light" : "Extended color light"},
                                  {"modelid", colorless ? "LWB004" : "LCT001"},
                                  {"swversion", "66009461"},
                                  {"state", lampState(i, colorless)}});
    }
    const QJsonObject document{{"config", QJsonObject{{"name", "Philips hue"}, {"swversion", "01012917"}}},
                               {"lights", lights},
                               {"schedules", QJsonObject{{"1", QJsonObject{{"name", "Wake up"}}}}}};
    auto hue = RZHue::initWithHueHost(host, username);
    hue->readFromJSONDictionary(QJsonValue(document));
    return hue;
}
