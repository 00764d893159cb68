/*
 * Holds one lamp's addressing, last-read state and pending change map, and takes in the bridge's
 * replies. The three addressing setters only mark the URLs stale; deriveStaleURLs rebuilds both
 * from host, username and number when readURL or writeURL next runs. Each state setter stores its
 * value and, through record, puts its JSON form into the pending map, sending at once only while
 * holdUpdates is clear. A JSON object passed to readFromJSONDictionary replaces the read state,
 * and anything else is a request reply that empties the pending map only when recordReply finds no
 * error.
 */
#include "bridge/RZHueLight.h"

#include "bridge/BridgeRefusal.h"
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
    m_number = number;
    updateURLs();
}

void RZHueLight::setUsername(const QString& username) {
    m_username = username;
    updateURLs();
}

void RZHueLight::setHost(const QString& host) {
    m_host = host;
    updateURLs();
}

void RZHueLight::updateURLs() {
    m_urlsStale = true;
}

// Const because readURL and writeURL are, so the URLs and the flag are mutable. The flag starts
// clear, so a lamp that no addressing setter has touched, such as one just decoded, keeps whatever
// URLs it holds. The write URL is the read URL's segments with "state" added: username, "lights",
// number, "state".
void RZHueLight::deriveStaleURLs() const {
    if (!m_urlsStale)
        return;
    m_urlsStale = false;
    const QStringList lamp{textForm(m_username), QStringLiteral("lights"), textForm(m_number)};
    m_readURL = bridgeURL(textForm(m_host), lamp);
    m_writeURL = bridgeURL(textForm(m_host), lamp + QStringList{QStringLiteral("state")});
}

QUrl RZHueLight::readURL() const {
    deriveStaleURLs();
    return m_readURL;
}

QUrl RZHueLight::writeURL() const {
    deriveStaleURLs();
    return m_writeURL;
}

// An undefined value, which the setters pass for an absent optional, deletes the key, so
// setBrightness(std::nullopt) drops a queued "bri" instead of sending null.
void RZHueLight::storePending(const QString& key, const QJsonValue& value) {
    if (value.isUndefined())
        m_pendingChanges.remove(key);
    else
        m_pendingChanges.insert(key, value);
}

// holdUpdates starts set, so changes pile up until write() or writeAll(); once it is cleared, each
// setter sends the whole map, earlier unsent changes included.
void RZHueLight::record(const QString& key, const QJsonValue& value) {
    storePending(key, value);
    if (!m_holdUpdates)
        write();
}

void RZHueLight::setOn(bool on) {
    m_on = on;
    record(QStringLiteral("on"), on);
}

void RZHueLight::setBrightness(std::optional<double> brightness) {
    m_brightness = brightness;
    record(QStringLiteral("bri"), jsonNumber(brightness));
}

void RZHueLight::setHue(std::optional<double> hue) {
    m_hue = hue;
    record(QStringLiteral("hue"), jsonNumber(hue));
}

void RZHueLight::setSaturation(std::optional<double> saturation) {
    m_saturation = saturation;
    record(QStringLiteral("sat"), jsonNumber(saturation));
}

void RZHueLight::setXy(std::optional<QList<double>> xy) {
    m_xy = xy;
    record(QStringLiteral("xy"), jsonNumbers(xy));
}

void RZHueLight::setColorTemperature(std::optional<double> colorTemperature) {
    m_colorTemperature = colorTemperature;
    record(QStringLiteral("ct"), jsonNumber(colorTemperature));
}

void RZHueLight::readFromJSONDictionary(const std::optional<QJsonValue>& value) {
    if (value && value->isObject())
        readState(value->toObject());
    else
        readRequestReply(value);
}

// Pending changes and URLs are left alone. A lamp object without a "state" object reads its state
// fields from an empty object.
void RZHueLight::readState(const QJsonObject& lamp) {
    m_name = textField(lamp, "name");
    m_modelid = textField(lamp, "modelid");
    m_swversion = textField(lamp, "swversion");
    m_type = textField(lamp, "type");
    const QJsonObject state = lamp.value(QStringLiteral("state")).toObject();
    m_brightness = numberField(state, "bri");
    m_colorMode = textField(state, "colormode");
    m_hue = numberField(state, "hue");
    m_on = booleanField(state, "on");
    m_reachable = booleanField(state, "reachable");
    m_xy = numbersField(state, "xy");
    m_colorTemperature = numberField(state, "ct");
    m_saturation = numberField(state, "sat");
}

// A refused write keeps its keys, so the next write sends them again along with newer ones.
void RZHueLight::readRequestReply(const std::optional<QJsonValue>& reply, int statusCode) {
    if (recordReply(reply, statusCode))
        m_pendingChanges = QJsonObject();
}

bool RZHueLight::recordReply(const std::optional<QJsonValue>& reply, int statusCode) {
    m_writeMessage = QString();
    // No reply, or one that is not an array, adds no messages; success is still judged by
    // bridgeRefusal alone.
    const QJsonArray entries = reply ? reply->toArray() : QJsonArray();
    for (const QJsonValue& entry : entries) {
        const QJsonObject object = entry.toObject();
        if (object.contains(QStringLiteral("error")))
            m_writeMessage += textForm(object.value(QStringLiteral("error"))) + u'\n';
    }
    // A bridge that answers with a client or server error has not taken it, whatever the body says.
    const bool errorFound = bridgeRefusal(reply, statusCode).has_value();
    m_writeSuccess = !errorFound;
    if (errorFound)
        logLine(withoutSecret(QStringLiteral("Error writing values!\n") + m_writeMessage, m_username));
    return !errorFound;
}
