#include "bridge/RZHue.h"

#include "bridge/BridgeURL.h"
#include "bridge/DescriptionLines.h"
#include "bridge/JSONFields.h"
#include "bridge/LampOrder.h"
#include "bridge/RZHueLight.h"
#include "bridge/RZJSONConnection.h"
#include "bridge/RZSchedule.h"
#include "platform/TextForm.h"

#include <QJsonArray>

namespace {

const QString deviceTypeName = QStringLiteral("Lumetta");

} // namespace

RZHue::RZHue() : deviceType_(deviceTypeName) {}

std::shared_ptr<RZHue> RZHue::initWithHueHost(const QString& host, const QString& username) {
    auto hue = std::make_shared<RZHue>();
    hue->setHost(host);
    hue->setUsername(username);
    return hue;
}

void RZHue::setUsername(const QString& username) {
    username_ = username;
    updateURLs();
}

void RZHue::setHost(const QString& host) {
    host_ = host;
    updateURLs();
}

void RZHue::updateURLs() {
    readURL_ = bridgeURL(textForm(host_), {textForm(username_)});
    writeURL_ = bridgeURL(textForm(host_), {textForm(username_), QStringLiteral("config")});
    for (const auto& light : lights_) {
        light->setHost(host_);
        light->setUsername(username_);
    }
}

void RZHue::readWithCompletion(ReadCompletion completion) {
    const auto connection = RZJSONConnection::initWithRequest(URLRequest{readURL_, "GET", {}});
    connection->setJsonRootObject(shared_from_this());
    connection->setCompletionBlock(
        [self = shared_from_this(), completion](const RZJSONResult&, const std::optional<QString>& error) {
            if (completion)
                completion(error ? nullptr : self, error);
        });
    connection->start();
}

void RZHue::readFromJSONDictionary(const std::optional<QJsonValue>& value) {
    if (!value || !value->isObject()) {
        authenticated_ = false;
        return;
    }
    const QJsonObject document = value->toObject();
    const QJsonObject config = document.value(QStringLiteral("config")).toObject();
    name_ = textField(config, "name");
    if (!name_.isNull())
        authenticated_ = true;
    swversion_ = textField(config, "swversion");
    readLights(document.value(QStringLiteral("lights")));
    readSchedules(document.value(QStringLiteral("schedules")));
}

// Entries that are not objects are no lamps; they are left out rather than read as a reply.
void RZHue::readLights(const QJsonValue& lights) {
    const QJsonObject entries = lights.toObject();
    QList<std::shared_ptr<RZHueLight>> read;
    for (const QString& key : keysInLampOrder(entries.keys())) {
        const QJsonValue entry = entries.value(key);
        if (!entry.isObject())
            continue;
        auto light = RZHueLight::init();
        light->readFromJSONDictionary(entry);
        light->setNumber(lampNumber(key));
        light->setUsername(username_);
        light->setHost(host_);
        read << light;
    }
    lights_ = read;
}

void RZHue::readSchedules(const QJsonValue& schedules) {
    const QJsonObject entries = schedules.toObject();
    QList<std::shared_ptr<RZSchedule>> read;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (!it.value().isObject())
            continue;
        auto schedule = RZSchedule::init();
        schedule->readFromJSONDictionary(it.value());
        read << schedule;
    }
    schedules_ = read;
}

void RZHue::switchAllLights(bool on) {
    for (const auto& light : lights_) {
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
    for (const auto& light : lights_)
        light->writeAll();
}

QString RZHue::description() const {
    QString text = descriptionLines({
        {"Name: ", textForm(name_)},
        {"Version: ", textForm(swversion_)},
        {"readURL: ", textForm(readURL_)},
        {"writeURL: ", textForm(writeURL_)},
        {"Number of lights: ", QString::number(lights_.size())},
        {"Number of schedules: ", QString::number(schedules_.size())},
    });
    for (const auto& light : lights_)
        text += light->description() + u'\n';
    return text;
}
