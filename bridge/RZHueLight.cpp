#include "bridge/RZHueLight.h"

#include "bridge/BridgeURL.h"
#include "bridge/JSONFields.h"
#include "platform/Log.h"
#include "platform/TextForm.h"

#include <QJsonArray>

RZHueLight::RZHueLight() = default;

std::shared_ptr<RZHueLight> RZHueLight::init() {
    return std::make_shared<RZHueLight>();
}

void RZHueLight::setNumber(std::optional<qint64> number) {
    number_ = number;
    updateURLs();
}

void RZHueLight::setUsername(const QString& username) {
    username_ = username;
    updateURLs();
}

void RZHueLight::setHost(const QString& host) {
    host_ = host;
    updateURLs();
}

void RZHueLight::updateURLs() {
    const QStringList lamp{textForm(username_), QStringLiteral("lights"), textForm(number_)};
    readURL_ = bridgeURL(textForm(host_), lamp);
    writeURL_ = bridgeURL(textForm(host_), lamp + QStringList{QStringLiteral("state")});
}

void RZHueLight::storePending(const QString& key, const QJsonValue& value) {
    if (value.isUndefined())
        pendingChanges_.remove(key);
    else
        pendingChanges_.insert(key, value);
}

void RZHueLight::record(const QString& key, const QJsonValue& value) {
    storePending(key, value);
    if (!holdUpdates_)
        write();
}

void RZHueLight::setOn(bool on) {
    on_ = on;
    record(QStringLiteral("on"), on);
}

void RZHueLight::setBrightness(std::optional<double> brightness) {
    brightness_ = brightness;
    record(QStringLiteral("bri"), jsonNumber(brightness));
}

void RZHueLight::setHue(std::optional<double> hue) {
    hue_ = hue;
    record(QStringLiteral("hue"), jsonNumber(hue));
}

void RZHueLight::setSaturation(std::optional<double> saturation) {
    saturation_ = saturation;
    record(QStringLiteral("sat"), jsonNumber(saturation));
}

void RZHueLight::setXy(std::optional<QList<double>> xy) {
    xy_ = xy;
    record(QStringLiteral("xy"), jsonNumbers(xy));
}

void RZHueLight::setColorTemperature(std::optional<double> colorTemperature) {
    colorTemperature_ = colorTemperature;
    record(QStringLiteral("ct"), jsonNumber(colorTemperature));
}

void RZHueLight::readFromJSONDictionary(const std::optional<QJsonValue>& value) {
    if (value && value->isObject())
        readState(value->toObject());
    else
        readRequestReply(value);
}

void RZHueLight::readState(const QJsonObject& lamp) {
    name_ = textField(lamp, "name");
    modelid_ = textField(lamp, "modelid");
    swversion_ = textField(lamp, "swversion");
    type_ = textField(lamp, "type");
    const QJsonObject state = lamp.value(QStringLiteral("state")).toObject();
    brightness_ = numberField(state, "bri");
    colorMode_ = textField(state, "colormode");
    hue_ = numberField(state, "hue");
    on_ = booleanField(state, "on");
    reachable_ = booleanField(state, "reachable");
    xy_ = numbersField(state, "xy");
    colorTemperature_ = numberField(state, "ct");
    saturation_ = numberField(state, "sat");
}

void RZHueLight::readRequestReply(const std::optional<QJsonValue>& reply) {
    writeMessage_ = QString();
    bool errorFound = false;
    const QJsonArray entries = reply ? reply->toArray() : QJsonArray();
    for (const QJsonValue& entry : entries) {
        const QJsonObject object = entry.toObject();
        if (!object.contains(QStringLiteral("error")))
            continue;
        errorFound = true;
        writeMessage_ += textForm(object.value(QStringLiteral("error"))) + u'\n';
    }
    writeSuccess_ = !errorFound;
    if (errorFound)
        logLine(withoutSecret(QStringLiteral("Error writing values!\n") + writeMessage_, username_));
    else
        pendingChanges_ = QJsonObject();
}
