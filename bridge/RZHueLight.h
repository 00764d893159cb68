#pragma once

#include "bridge/RZJSONSerializable.h"
#include "platform/Coding.h"
#include "platform/KeyedUnarchiver.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

// One lamp of the bridge: the state of the last full-state read, its two resources, and the
// pending changes that its next request sends as its whole body. Setters record changes;
// write() sends them. Every request is sent and forgotten; only the lamp records the verdict.
class RZHueLight : public RZJSONSerializable, public Coding, public std::enable_shared_from_this<RZHueLight> {
public:
    RZHueLight();
    static std::shared_ptr<RZHueLight> init();

    std::optional<double> brightness() const { return brightness_; }
    std::optional<double> hue() const { return hue_; }
    std::optional<double> saturation() const { return saturation_; }
    bool on() const { return on_; }
    std::optional<QList<double>> xy() const { return xy_; }
    std::optional<double> colorTemperature() const { return colorTemperature_; }
    std::optional<double> transitionTime() const { return transitionTime_; }
    bool holdUpdates() const { return holdUpdates_; }
    QString name() const { return name_; }
    QString colorMode() const { return colorMode_; }
    bool reachable() const { return reachable_; }
    QString swversion() const { return swversion_; }
    QString type() const { return type_; }
    std::optional<qint64> number() const { return number_; }
    QString modelid() const { return modelid_; }
    QUrl readURL() const { return readURL_; }
    QUrl writeURL() const { return writeURL_; }
    QString username() const { return username_; }
    QString host() const { return host_; }
    QJsonObject pendingChanges() const { return pendingChanges_; }
    bool writeSuccess() const { return writeSuccess_; }
    QString writeMessage() const { return writeMessage_; }

    void setTransitionTime(std::optional<double> transitionTime) { transitionTime_ = transitionTime; }
    void setHoldUpdates(bool holdUpdates) { holdUpdates_ = holdUpdates; }

    // Addressing: each stores its value and recomputes both URLs.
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

    // Requests; each sends the whole pending-change map, as requestBody() writes it.
    QByteArray requestBody() const;
    void write();
    void writeAll();
    void flashRepeatedly();
    void stopFlashing();
    void rename(const QString& newName);
    void setalarm(const QString& name, const QString& desc, const QString& body, const QString& time);

    // A JSON object is the lamp's own state; anything else is the reply to one of its requests.
    void readFromJSONDictionary(const std::optional<QJsonValue>& value) override;
    // The reply to one of the lamp's requests, whatever its kind: error entries keep the pending
    // changes, anything else empties them. The lamp's state is never read from a request reply.
    void readRequestReply(const std::optional<QJsonValue>& reply);

    // The sixteen-line lamp text that menus and windows cut labels and values from.
    QString description() const;

    // ---- Keyed coding (encodeWithCoder, static initWithCoder) ----------------------------------
    QString archiveClassName() const override;
    void encodeWithCoder(KeyedArchiver& coder) const override;
    static std::shared_ptr<RZHueLight> initWithCoder(KeyedUnarchiver& coder);

private:
    void storePending(const QString& key, const QJsonValue& value);
    void record(const QString& key, const QJsonValue& value);
    void send(const QByteArray& method, const QUrl& url);
    void readState(const QJsonObject& lamp);

    std::optional<double> brightness_;
    std::optional<double> hue_;
    std::optional<double> saturation_;
    bool on_ = false;
    std::optional<QList<double>> xy_;
    std::optional<double> colorTemperature_;
    std::optional<double> transitionTime_;
    bool holdUpdates_ = true;
    QString name_;
    QString colorMode_;
    bool reachable_ = false;
    QString swversion_;
    QString type_;
    std::optional<qint64> number_;
    QString modelid_;
    QUrl readURL_;
    QUrl writeURL_;
    QString username_;
    QString host_;
    QJsonObject pendingChanges_;
    bool writeSuccess_ = false;
    QString writeMessage_;
};
