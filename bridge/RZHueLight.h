#pragma once

#include "bridge/RZJSONSerializable.h"
#include "platform/Coding.h"
#include "platform/KeyedUnarchiver.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// One lamp of the bridge: the state of the last full-state read, its two resources, and the
// pending state changes that its next state request sends as its whole body. Setters record
// changes; write() sends them. A rename and a schedule carry only their own fields. Requests are
// sent and forgotten; the lamp records the verdict, and a rename or schedule also hands it on.
class RZHueLight : public RZJSONSerializable, public Coding, public std::enable_shared_from_this<RZHueLight> {
public:
    RZHueLight();
    static std::shared_ptr<RZHueLight> init();

    std::optional<double> brightness() const { return m_brightness; }
    std::optional<double> hue() const { return m_hue; }
    std::optional<double> saturation() const { return m_saturation; }
    bool on() const { return m_on; }
    std::optional<QList<double>> xy() const { return m_xy; }
    std::optional<double> colorTemperature() const { return m_colorTemperature; }
    std::optional<double> transitionTime() const { return m_transitionTime; }
    bool holdUpdates() const { return m_holdUpdates; }
    QString name() const { return m_name; }
    QString colorMode() const { return m_colorMode; }
    bool reachable() const { return m_reachable; }
    QString swversion() const { return m_swversion; }
    QString type() const { return m_type; }
    std::optional<qint64> number() const { return m_number; }
    QString modelid() const { return m_modelid; }
    QUrl readURL() const;
    QUrl writeURL() const;
    QString username() const { return m_username; }
    QString host() const { return m_host; }
    QJsonObject pendingChanges() const { return m_pendingChanges; }
    bool writeSuccess() const { return m_writeSuccess; }
    QString writeMessage() const { return m_writeMessage; }

    void setTransitionTime(std::optional<double> transitionTime) { m_transitionTime = transitionTime; }
    void setHoldUpdates(bool holdUpdates) { m_holdUpdates = holdUpdates; }

    // Addressing: each stores its value and recomputes both URLs (on their next use).
    void setNumber(std::optional<qint64> number);
    void setUsername(const QString& username);
    void setHost(const QString& host);
    void updateURLs();

    // State setters: store, record as a pending change (absent removes the key), and send at once
    // only while holdUpdates is clear. None checks a range; the bridge is the judge.
    void setOn(bool on);
    void setBrightness(std::optional<double> brightness);
    void setHue(std::optional<double> hue);
    void setSaturation(std::optional<double> saturation);
    void setXy(std::optional<QList<double>> xy);
    void setColorTemperature(std::optional<double> colorTemperature);

    // State requests: each sends the whole pending-change map, as requestBody() writes it, to the
    // state resource. A lamp that is off is written back by writeAll() as {"on": false} alone, since
    // it refuses brightness and colour.
    QByteArray requestBody() const;
    void write();
    void writeAll();
    void flashRepeatedly();
    void stopFlashing();

    // What the bridge made of a rename or a schedule: nothing when it took it, otherwise why not
    // (bridgeRefusal(), or the transport's error when no answer came).
    using RequestVerdict = std::function<void(const std::optional<QString>& refusal)>;
    // These send only their own fields and leave the pending changes as they are.
    void rename(const QString& newName, RequestVerdict verdict = {});
    // A schedule that switches this lamp on (body "on") or off (any other text) at `localTime`, the
    // bridge's own local time written "yyyy-MM-dd'T'HH:mm:ss".
    void setalarm(const QString& name, const QString& desc, const QString& body, const QString& localTime,
                  RequestVerdict verdict = {});

    // A JSON object is the lamp's own state; anything else is the reply to one of its requests.
    void readFromJSONDictionary(const std::optional<QJsonValue>& value) override;
    // The reply to one of the lamp's requests, whatever its kind: error entries or an HTTP error
    // status (400 and above) keep the pending changes, anything else empties them. The lamp's
    // state is never read from a request reply.
    void readRequestReply(const std::optional<QJsonValue>& reply, int statusCode = 200);
    // Sets writeSuccess and writeMessage (and logs the errors) without touching the pending
    // changes, as a rename or a schedule reply does; true when the reply held no error.
    bool recordReply(const std::optional<QJsonValue>& reply, int statusCode);

    // The sixteen-line lamp text that menus and windows cut labels and values from.
    QString description() const;

    // ---- Keyed coding (encodeWithCoder, static initWithCoder) ----------------------------------
    QString archiveClassName() const override;
    void encodeWithCoder(KeyedArchiver& coder) const override;
    static std::shared_ptr<RZHueLight> initWithCoder(KeyedUnarchiver& coder);

private:
    void storePending(const QString& key, const QJsonValue& value);
    void record(const QString& key, const QJsonValue& value);
    void sendState();
    void sendOwnFields(const QByteArray& method, const QUrl& url, const QJsonObject& fields, RequestVerdict verdict);
    void readState(const QJsonObject& lamp);
    void deriveStaleURLs() const;

    std::optional<double> m_brightness;
    std::optional<double> m_hue;
    std::optional<double> m_saturation;
    bool m_on = false;
    std::optional<QList<double>> m_xy;
    std::optional<double> m_colorTemperature;
    std::optional<double> m_transitionTime;
    bool m_holdUpdates = true;
    QString m_name;
    QString m_colorMode;
    bool m_reachable = false;
    QString m_swversion;
    QString m_type;
    std::optional<qint64> m_number;
    QString m_modelid;
    // A full read readdresses every lamp, and most lamps never send a request: the URLs are made
    // when first asked for.
    mutable QUrl m_readURL;
    mutable QUrl m_writeURL;
    mutable bool m_urlsStale = false;
    QString m_username;
    QString m_host;
    QJsonObject m_pendingChanges;
    bool m_writeSuccess = false;
    QString m_writeMessage;
};
