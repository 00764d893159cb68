#pragma once

#include "bridge/RZJSONSerializable.h"
#include "platform/AsyncSocket.h"
#include "platform/Coding.h"
#include "platform/KeyedUnarchiver.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class RZHueLight;
class RZSchedule;

// One Hue bridge reached at a host (which may carry a port, "127.0.0.1:8080") under one API
// username. Usually made fresh for one operation: read, change lamps in the completion, write;
// it then lives exactly as long as its running requests.
class RZHue : public RZJSONSerializable,
              public Coding,
              public AsyncSocketDelegate,
              public std::enable_shared_from_this<RZHue> {
public:
    using ReadCompletion = std::function<void(std::shared_ptr<RZHue> hue, std::optional<QString> error)>;

    RZHue();
    static std::shared_ptr<RZHue> initWithHueHost(const QString& host, const QString& username);

    QString username() const { return username_; }
    QString host() const { return host_; }
    QString name() const { return name_; }
    QString swversion() const { return swversion_; }
    QList<std::shared_ptr<RZHueLight>> lights() const { return lights_; }
    QList<std::shared_ptr<RZSchedule>> schedules() const { return schedules_; }
    bool authenticated() const { return authenticated_; }
    QUrl readURL() const { return readURL_; }
    QUrl writeURL() const { return writeURL_; }
    QString deviceType() const { return deviceType_; }

    // Each stores its value, then recomputes the URLs of this object and of every lamp.
    void setUsername(const QString& username);
    void setHost(const QString& host);
    void updateURLs();

    void setName(const QString& name) { name_ = name; }
    void setSwversion(const QString& swversion) { swversion_ = swversion; }
    void setLights(const QList<std::shared_ptr<RZHueLight>>& lights) { lights_ = lights; }
    void setSchedules(const QList<std::shared_ptr<RZSchedule>>& schedules) { schedules_ = schedules; }
    void setAuthenticated(bool authenticated) { authenticated_ = authenticated; }
    void setReadURL(const QUrl& url) { readURL_ = url; }
    void setWriteURL(const QUrl& url) { writeURL_ = url; }
    void setDeviceType(const QString& deviceType) { deviceType_ = deviceType; }

    // GET of the full state. The completion gets (this object, no error) whenever the exchange
    // completes, also for an error list or an unreadable body, and (nothing, the error) on a
    // transport failure, leaving the object unchanged.
    void readWithCompletion(ReadCompletion completion);
    void readFromJSONDictionary(const std::optional<QJsonValue>& value) override;

    // Press-link registration of `username`. Today's bridges ignore the proposed name and answer
    // with one they generated; onAssigned receives it from the reply's success entry.
    void registerUsername(std::function<void(QString assigned)> onAssigned = {});
    static QString generateUsername();

    void allLightsOn();
    void allLightsOff();
    void writeAll();

    QString description() const;

    // ---- Keyed coding (encodeWithCoder, static initWithCoder) ----------------------------------
    QString archiveClassName() const override;
    void encodeWithCoder(KeyedArchiver& coder) const override;
    static std::shared_ptr<RZHue> initWithCoder(KeyedUnarchiver& coder);
    // The classes an archived bridge object holds, itself included.
    static KeyedUnarchiver::DecodableClasses decodableClasses();

    // ---- Touchlink ------------------------------------------------------------------------------
    std::shared_ptr<AsyncSocket> socket() const { return socket_; }
    void setSocket(std::shared_ptr<AsyncSocket> socket) { socket_ = std::move(socket); }
    using TouchlinkCompletion = std::function<void(bool success, QString text)>;
    TouchlinkCompletion touchLightCompletionBlock() const { return touchLightCompletionBlock_; }
    void setTouchLightCompletionBlock(TouchlinkCompletion completion) {
        touchLightCompletionBlock_ = std::move(completion);
    }
    // Asks the bridge (port 30000 of the host) for a touchlink search. The completion runs exactly
    // once: at once when the connection attempt is refused, otherwise later with the bridge's
    // reply line or "No response after 10 sec".
    void triggerTouchlinkWithCompletion(TouchlinkCompletion completion);
    void socketDidConnectToHost(AsyncSocket* socket, const QString& host, quint16 port) override;
    void socketDidReadData(AsyncSocket* socket, const QByteArray& data, long tag) override;

private:
    void switchAllLights(bool on);
    void readLights(const QJsonValue& lights);
    void readSchedules(const QJsonValue& schedules);
    void endTouchlink();

    QString username_;
    QString host_;
    QString name_;
    QString swversion_;
    QList<std::shared_ptr<RZHueLight>> lights_;
    QList<std::shared_ptr<RZSchedule>> schedules_;
    bool authenticated_ = false;
    QUrl readURL_;
    QUrl writeURL_;
    QString deviceType_;
    std::shared_ptr<AsyncSocket> socket_;
    TouchlinkCompletion touchLightCompletionBlock_;
};
