/*
 * Sends a lamp's requests and routes their replies. State requests PUT the whole pending map to
 * writeURL, and StateReply hands the reply to readRequestReply, which empties the map only on
 * success. rename and setalarm send just their own JSON through sendOwnFields; OwnFieldsReply
 * records the result on the lamp with recordReply and keeps bridgeRefusal's text for the caller.
 * Every completion captures RequestBatch::current(), so the batch lives until the reply is
 * handled.
 */
#include "bridge/RZHueLight.h"

#include "bridge/BridgeRefusal.h"
#include "bridge/BridgeURL.h"
#include "bridge/JSONFields.h"
#include "bridge/RZJSONConnection.h"
#include "bridge/RequestBatch.h"
#include "platform/TextForm.h"

#include <QJsonDocument>

namespace {

const QString hueAndSaturationMode = QStringLiteral("hs");

// Hands a state request's reply to its lamp as a reply, so that an object in the reply (which a
// bridge never sends to a write) cannot overwrite the lamp's state, a snapshot's included.
class StateReply : public RZJSONSerializable {
public:
    explicit StateReply(std::shared_ptr<RZHueLight> light) : m_light(std::move(light)) {}
    void readFromJSONDictionary(const std::optional<QJsonValue>& value) override { m_light->readRequestReply(value); }
    void readFromJSONReply(const std::optional<QJsonValue>& value, int statusCode) override {
        m_light->readRequestReply(value, statusCode);
    }

private:
    std::shared_ptr<RZHueLight> m_light;
};

// The reply to a rename or a schedule: the lamp records it, and the sender learns why it was refused.
class OwnFieldsReply : public RZJSONSerializable {
public:
    explicit OwnFieldsReply(std::shared_ptr<RZHueLight> light) : m_light(std::move(light)) {}
    // With no status at hand the reply is judged as a 200.
    void readFromJSONDictionary(const std::optional<QJsonValue>& value) override { readFromJSONReply(value, 200); }
    void readFromJSONReply(const std::optional<QJsonValue>& value, int statusCode) override {
        m_light->recordReply(value, statusCode);
        m_refusal = bridgeRefusal(value, statusCode);
    }
    std::optional<QString> refusal() const { return m_refusal; }

private:
    std::shared_ptr<RZHueLight> m_light;
    std::optional<QString> m_refusal;
};

} // namespace

// QJsonObject keeps its keys sorted, so pending {"on":true,"bri":128} goes out as
// {"bri":128,"on":true}.
QByteArray RZHueLight::requestBody() const {
    return QJsonDocument(m_pendingChanges).toJson(QJsonDocument::Compact);
}

// Unlike write(), no empty check and no transition time; flashRepeatedly and stopFlashing send
// through it directly.
void RZHueLight::sendState() {
    const auto connection = RZJSONConnection::initWithRequest(URLRequest{writeURL(), "PUT", requestBody()});
    connection->setJsonRootObject(std::make_shared<StateReply>(shared_from_this()));
    // Holding the batch until the reply has been read is all the completion does.
    connection->setCompletionBlock([batch = RequestBatch::current()](const RZJSONResult&, const auto&) {});
    connection->start();
}

void RZHueLight::sendOwnFields(const QByteArray& method, const QUrl& url, const QJsonObject& fields,
                               RequestVerdict verdict) {
    const URLRequest request{url, method, QJsonDocument(fields).toJson(QJsonDocument::Compact)};
    const auto connection = RZJSONConnection::initWithRequest(request);
    const auto reply = std::make_shared<OwnFieldsReply>(shared_from_this());
    connection->setJsonRootObject(reply);
    connection->setCompletionBlock([reply, verdict = std::move(verdict), batch = RequestBatch::current()](
                                       const RZJSONResult&, const std::optional<QString>& error) {
        // A transport error wins over the bridge's answer; with neither, the verdict gets no
        // refusal, meaning the bridge took it.
        if (verdict)
            verdict(error ? error : reply->refusal());
    });
    connection->start();
}

void RZHueLight::write() {
    // An empty map sends nothing, so a transition time alone never triggers a request.
    if (m_pendingChanges.isEmpty())
        return;
    // The transition time joins the pending map itself and stays there until a successful reply
    // empties it.
    if (m_transitionTime)
        m_pendingChanges.insert(QStringLiteral("transitiontime"), *m_transitionTime);
    sendState();
}

void RZHueLight::writeAll() {
    if (!m_on) {
        // Replaces the whole map: pending {"bri":200,"hue":10} on a lamp that is off goes out as
        // {"on":false}, plus transitiontime when one is set.
        m_pendingChanges = QJsonObject{{QStringLiteral("on"), false}};
        write();
        return;
    }
    storePending(QStringLiteral("on"), true);
    storePending(QStringLiteral("bri"), jsonNumber(m_brightness));
    storePending(QStringLiteral("hue"), jsonNumber(m_hue));
    // Only the current colour mode adds its own key: "hs" adds sat, "xy" adds xy, "ct" adds ct,
    // and any other mode sends on, bri and hue alone; keys of other modes already pending stay.
    if (m_colorMode == hueAndSaturationMode)
        storePending(QStringLiteral("sat"), jsonNumber(m_saturation));
    if (m_colorMode == QLatin1String("xy"))
        storePending(QStringLiteral("xy"), jsonNumbers(m_xy));
    if (m_colorMode == QLatin1String("ct"))
        storePending(QStringLiteral("ct"), jsonNumber(m_colorTemperature));
    write();
}

void RZHueLight::flashRepeatedly() {
    // The alert stays in the pending map until a successful reply empties it, so a refused one
    // rides along with the next write.
    m_pendingChanges.insert(QStringLiteral("alert"), QStringLiteral("lselect"));
    sendState();
}

void RZHueLight::stopFlashing() {
    m_pendingChanges.insert(QStringLiteral("alert"), QStringLiteral("none"));
    sendState();
}

void RZHueLight::rename(const QString& newName, RequestVerdict verdict) {
    // A rename goes to the lamp resource itself, not its state resource.
    sendOwnFields("PUT", readURL(), QJsonObject{{QStringLiteral("name"), newName}}, std::move(verdict));
}

void RZHueLight::setalarm(const QString& name, const QString& desc, const QString& body, const QString& localTime,
                          RequestVerdict verdict) {
    // The command address is a path on the bridge, without scheme or host, in the same username,
    // lights, number, state order as writeURL.
    const QString address = QStringLiteral("/api/") + textForm(m_username) + QStringLiteral("/lights/") +
                            textForm(m_number) + QStringLiteral("/state");
    const QJsonObject command{
        {QStringLiteral("address"), address},
        {QStringLiteral("method"), QStringLiteral("PUT")},
        {QStringLiteral("body"), QJsonObject{{QStringLiteral("on"), body == QLatin1String("on")}}}};
    const QJsonObject schedule{{QStringLiteral("name"), name},
                               {QStringLiteral("description"), desc},
                               {QStringLiteral("command"), command},
                               {QStringLiteral("localtime"), localTime},
                               // Some bridges keep a schedule without it disabled, and it never fires.
                               {QStringLiteral("status"), QStringLiteral("enabled")}};
    // Built from host and username directly, not from the lamp's cached URLs.
    sendOwnFields("POST", bridgeURL(textForm(m_host), {textForm(m_username), QStringLiteral("schedules")}), schedule,
                  std::move(verdict));
}
