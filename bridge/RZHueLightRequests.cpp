#include "bridge/RZHueLight.h"

#include "bridge/BridgeURL.h"
#include "bridge/JSONFields.h"
#include "bridge/RZJSONConnection.h"
#include "platform/TextForm.h"

#include <QJsonDocument>

namespace {

const QString hueAndSaturationMode = QStringLiteral("hs");

// Hands a request's reply to its lamp as a reply, so that an object in the reply (which a bridge
// never sends to a write) cannot overwrite the lamp's state, a snapshot's included.
class RequestReply : public RZJSONSerializable {
public:
    explicit RequestReply(std::shared_ptr<RZHueLight> light) : light_(std::move(light)) {}
    void readFromJSONDictionary(const std::optional<QJsonValue>& value) override { light_->readRequestReply(value); }

private:
    std::shared_ptr<RZHueLight> light_;
};

} // namespace

QByteArray RZHueLight::requestBody() const {
    return QJsonDocument(pendingChanges_).toJson(QJsonDocument::Compact);
}

void RZHueLight::send(const QByteArray& method, const QUrl& url) {
    const URLRequest request{url, method, requestBody()};
    const auto connection = RZJSONConnection::initWithRequest(request);
    connection->setJsonRootObject(std::make_shared<RequestReply>(shared_from_this()));
    connection->setCompletionBlock([](const RZJSONResult&, const std::optional<QString>&) {});
    connection->start();
}

void RZHueLight::write() {
    if (pendingChanges_.isEmpty())
        return;
    if (transitionTime_)
        pendingChanges_.insert(QStringLiteral("transitiontime"), *transitionTime_);
    send("PUT", writeURL_);
}

void RZHueLight::writeAll() {
    storePending(QStringLiteral("on"), on_);
    if (on_) {
        storePending(QStringLiteral("bri"), jsonNumber(brightness_));
        storePending(QStringLiteral("hue"), jsonNumber(hue_));
        if (colorMode_ == hueAndSaturationMode)
            storePending(QStringLiteral("sat"), jsonNumber(saturation_));
        if (colorMode_ == QLatin1String("xy"))
            storePending(QStringLiteral("xy"), jsonNumbers(xy_));
        if (colorMode_ == QLatin1String("ct"))
            storePending(QStringLiteral("ct"), jsonNumber(colorTemperature_));
    }
    write();
}

void RZHueLight::flashRepeatedly() {
    pendingChanges_.insert(QStringLiteral("alert"), QStringLiteral("lselect"));
    send("PUT", writeURL_);
}

void RZHueLight::stopFlashing() {
    pendingChanges_.insert(QStringLiteral("alert"), QStringLiteral("none"));
    send("PUT", writeURL_);
}

void RZHueLight::rename(const QString& newName) {
    pendingChanges_.insert(QStringLiteral("name"), newName);
    send("PUT", readURL_);
}

void RZHueLight::setalarm(const QString& name, const QString& desc, const QString& body, const QString& time) {
    const QString address = QStringLiteral("/api/") + textForm(username_) + QStringLiteral("/lights/") +
                            textForm(number_) + QStringLiteral("/state");
    const QJsonObject command{
        {QStringLiteral("address"), address},
        {QStringLiteral("method"), QStringLiteral("PUT")},
        {QStringLiteral("body"), QJsonObject{{QStringLiteral("on"), body == QLatin1String("on")}}}};
    pendingChanges_.insert(QStringLiteral("name"), name);
    pendingChanges_.insert(QStringLiteral("description"), desc);
    pendingChanges_.insert(QStringLiteral("command"), command);
    pendingChanges_.insert(QStringLiteral("time"), time);
    send("POST", bridgeURL(textForm(host_), {textForm(username_), QStringLiteral("schedules")}));
}
