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
    explicit RequestReply(std::shared_ptr<RZHueLight> light) : m_light(std::move(light)) {}
    void readFromJSONDictionary(const std::optional<QJsonValue>& value) override { m_light->readRequestReply(value); }
    void readFromJSONReply(const std::optional<QJsonValue>& value, int statusCode) override {
        m_light->readRequestReply(value, statusCode);
    }

private:
    std::shared_ptr<RZHueLight> m_light;
};

} // namespace

QByteArray RZHueLight::requestBody() const {
    return QJsonDocument(m_pendingChanges).toJson(QJsonDocument::Compact);
}

void RZHueLight::send(const QByteArray& method, const QUrl& url) {
    const URLRequest request{url, method, requestBody()};
    const auto connection = RZJSONConnection::initWithRequest(request);
    connection->setJsonRootObject(std::make_shared<RequestReply>(shared_from_this()));
    connection->setCompletionBlock([](const RZJSONResult&, const std::optional<QString>&) {});
    connection->start();
}

void RZHueLight::write() {
    if (m_pendingChanges.isEmpty())
        return;
    if (m_transitionTime)
        m_pendingChanges.insert(QStringLiteral("transitiontime"), *m_transitionTime);
    send("PUT", writeURL());
}

void RZHueLight::writeAll() {
    storePending(QStringLiteral("on"), m_on);
    if (m_on) {
        storePending(QStringLiteral("bri"), jsonNumber(m_brightness));
        storePending(QStringLiteral("hue"), jsonNumber(m_hue));
        if (m_colorMode == hueAndSaturationMode)
            storePending(QStringLiteral("sat"), jsonNumber(m_saturation));
        if (m_colorMode == QLatin1String("xy"))
            storePending(QStringLiteral("xy"), jsonNumbers(m_xy));
        if (m_colorMode == QLatin1String("ct"))
            storePending(QStringLiteral("ct"), jsonNumber(m_colorTemperature));
    }
    write();
}

void RZHueLight::flashRepeatedly() {
    m_pendingChanges.insert(QStringLiteral("alert"), QStringLiteral("lselect"));
    send("PUT", writeURL());
}

void RZHueLight::stopFlashing() {
    m_pendingChanges.insert(QStringLiteral("alert"), QStringLiteral("none"));
    send("PUT", writeURL());
}

void RZHueLight::rename(const QString& newName) {
    m_pendingChanges.insert(QStringLiteral("name"), newName);
    send("PUT", readURL());
}

void RZHueLight::setalarm(const QString& name, const QString& desc, const QString& body, const QString& time) {
    const QString address = QStringLiteral("/api/") + textForm(m_username) + QStringLiteral("/lights/") +
                            textForm(m_number) + QStringLiteral("/state");
    const QJsonObject command{
        {QStringLiteral("address"), address},
        {QStringLiteral("method"), QStringLiteral("PUT")},
        {QStringLiteral("body"), QJsonObject{{QStringLiteral("on"), body == QLatin1String("on")}}}};
    m_pendingChanges.insert(QStringLiteral("name"), name);
    m_pendingChanges.insert(QStringLiteral("description"), desc);
    m_pendingChanges.insert(QStringLiteral("command"), command);
    m_pendingChanges.insert(QStringLiteral("time"), time);
    send("POST", bridgeURL(textForm(m_host), {textForm(m_username), QStringLiteral("schedules")}));
}
