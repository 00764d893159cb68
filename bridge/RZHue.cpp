/*
 * Models one bridge: setting host or username rebuilds its URLs and those of every lamp, a read
 * fetches the whole state in one GET and rebuilds lamps and schedules from the reply, and
 * switching all lamps writes each lamp on its own. A read's completion holds a strong reference,
 * keeping the object alive until the reply is handled.
 */
#include "bridge/RZHue.h"

#include "bridge/BridgeURL.h"
#include "bridge/DescriptionLines.h"
#include "bridge/JSONFields.h"
#include "bridge/LampOrder.h"
#include "bridge/RZHueLight.h"
#include "bridge/RZJSONConnection.h"
#include "bridge/RZSchedule.h"
#include "bridge/RequestBatch.h"
#include "platform/TextForm.h"

#include <QJsonArray>

namespace {

const QString deviceTypeName = QStringLiteral("Lumetta");

} // namespace

RZHue::RZHue() : m_deviceType(deviceTypeName) {}

std::shared_ptr<RZHue> RZHue::initWithHueHost(const QString& host, const QString& username) {
    auto hue = std::make_shared<RZHue>();
    // Each setter rebuilds the URLs; only the second call sees both values.
    hue->setHost(host);
    hue->setUsername(username);
    return hue;
}

void RZHue::setUsername(const QString& username) {
    m_username = username;
    updateURLs();
}

void RZHue::setHost(const QString& host) {
    m_host = host;
    updateURLs();
}

void RZHue::updateURLs() {
    // A host that bridgeURL rejects leaves both URLs invalid.
    m_readURL = bridgeURL(textForm(m_host), {textForm(m_username)});
    m_writeURL = bridgeURL(textForm(m_host), {textForm(m_username), QStringLiteral("config")});
    for (const auto& light : m_lights) {
        light->setHost(m_host);
        light->setUsername(m_username);
    }
}

void RZHue::readWithCompletion(ReadCompletion completion) {
    // Room for a bridge holding all the lamps, groups, scenes, rules and sensors it can.
    constexpr qint64 fullStateMaxSize = 8 * 1024 * 1024;
    URLRequest request(m_readURL);
    request.maxReplySize = fullStateMaxSize;
    const auto connection = RZJSONConnection::initWithRequest(request);
    // shared_from_this needs the object to be owned by a shared_ptr already, as initWithHueHost
    // arranges; otherwise it throws bad_weak_ptr.
    connection->setJsonRootObject(shared_from_this());
    // What the completion sends belongs with this read.
    connection->setCompletionBlock([self = shared_from_this(), completion, batch = RequestBatch::current()](
                                       const RZJSONResult&, const std::optional<QString>& error) {
        const RequestBatch::Scope sameBatch(batch);
        if (completion)
            completion(error ? nullptr : self, error);
    });
    connection->start();
}

void RZHue::readFromJSONDictionary(const std::optional<QJsonValue>& value) {
    // No reply, or one that is not an object, marks the bridge unauthenticated and keeps what was
    // read before.
    if (!value || !value->isObject()) {
        m_authenticated = false;
        return;
    }
    const QJsonObject document = value->toObject();
    const QJsonObject config = document.value(QStringLiteral("config")).toObject();
    m_name = textField(config, "name");
    // Only a string name sets the flag; its absence never clears it.
    if (!m_name.isNull())
        m_authenticated = true;
    m_swversion = textField(config, "swversion");
    readLights(document.value(QStringLiteral("lights")));
    readSchedules(document.value(QStringLiteral("schedules")));
}

// Entries that are not objects are no lamps; they are left out rather than read as a reply.
void RZHue::readLights(const QJsonValue& lights) {
    const QJsonObject entries = lights.toObject();
    QList<std::shared_ptr<RZHueLight>> read;
    // Numeric keys order the list, so "2" precedes "10".
    for (const QString& key : keysInLampOrder(entries.keys())) {
        const QJsonValue entry = entries.value(key);
        if (!entry.isObject())
            continue;
        auto light = RZHueLight::init();
        light->readFromJSONDictionary(entry);
        // A key that is no decimal integer leaves the lamp without a number.
        light->setNumber(lampNumber(key));
        light->setUsername(m_username);
        light->setHost(m_host);
        read << light;
    }
    // Replaced whole; a lights member that is missing or no object empties it.
    m_lights = read;
}

void RZHue::readSchedules(const QJsonValue& schedules) {
    const QJsonObject entries = schedules.toObject();
    QList<std::shared_ptr<RZSchedule>> read;
    // Schedules follow the object's key order and lose their keys.
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (!it.value().isObject())
            continue;
        auto schedule = RZSchedule::init();
        schedule->readFromJSONDictionary(it.value());
        read << schedule;
    }
    m_schedules = read;
}

void RZHue::switchAllLights(bool on) {
    for (const auto& light : m_lights) {
        // One write per lamp, in list order.
        light->setOn(on);
        light->write();
    }
}

void RZHue::allLightsOn() {
    switchAllLights(true);
}

void RZHue::allLightsOff() {
    switchAllLights(false);
}

void RZHue::writeAll() {
    // Only the lamps write; nothing is sent for the bridge itself here.
    for (const auto& light : m_lights)
        light->writeAll();
}

QString RZHue::description() const {
    QString text = descriptionLines({
        {"Name: ", textForm(m_name)},
        {"Version: ", textForm(m_swversion)},
        {"readURL: ", textForm(m_readURL)},
        {"writeURL: ", textForm(m_writeURL)},
        {"Number of lights: ", QString::number(m_lights.size())},
        {"Number of schedules: ", QString::number(m_schedules.size())},
    });
    for (const auto& light : m_lights)
        text += light->description() + u'\n';
    return text;
}
