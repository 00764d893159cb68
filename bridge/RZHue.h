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

class RZHueLight;
class RZSchedule;

// One Hue bridge reached at a host (which may carry a port, "127.0.0.1:8080") under one API
// username. Usually made fresh for one operation: read, change lamps in the completion, write;
// it then lives exactly as long as its running requests.
class RZHue : public RZJSONSerializable, public Coding, public std::enable_shared_from_this<RZHue> {
public:
    using ReadCompletion = std::function<void(std::shared_ptr<RZHue> hue, std::optional<QString> error)>;

    RZHue();
    static std::shared_ptr<RZHue> initWithHueHost(const QString& host, const QString& username);

    QString username() const { return m_username; }
    QString host() const { return m_host; }
    QString name() const { return m_name; }
    QString swversion() const { return m_swversion; }
    QList<std::shared_ptr<RZHueLight>> lights() const { return m_lights; }
    QList<std::shared_ptr<RZSchedule>> schedules() const { return m_schedules; }
    bool authenticated() const { return m_authenticated; }
    QUrl readURL() const { return m_readURL; }
    QUrl writeURL() const { return m_writeURL; }
    QString deviceType() const { return m_deviceType; }

    // Each stores its value, then recomputes the URLs of this object and of every lamp.
    void setUsername(const QString& username);
    void setHost(const QString& host);
    void updateURLs();

    void setName(const QString& name) { m_name = name; }
    void setSwversion(const QString& swversion) { m_swversion = swversion; }
    void setLights(const QList<std::shared_ptr<RZHueLight>>& lights) { m_lights = lights; }
    void setSchedules(const QList<std::shared_ptr<RZSchedule>>& schedules) { m_schedules = schedules; }
    void setAuthenticated(bool authenticated) { m_authenticated = authenticated; }
    void setReadURL(const QUrl& url) { m_readURL = url; }
    void setWriteURL(const QUrl& url) { m_writeURL = url; }
    void setDeviceType(const QString& deviceType) { m_deviceType = deviceType; }

    // GET of the full state. The completion gets (this object, no error) whenever the exchange
    // completes, also for an error list or an unreadable body, and (nothing, the error) on a
    // transport failure, leaving the object unchanged.
    void readWithCompletion(ReadCompletion completion);
    void readFromJSONDictionary(const std::optional<QJsonValue>& value) override;

    // Press-link registration under the device type. The bridge makes the username up itself;
    // onAssigned receives it from the reply's success entry.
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
    using TouchlinkCompletion = std::function<void(bool success, QString text)>;
    // Asks the bridge to search for new lamps near it (PUT of {"touchlink": true} to its
    // configuration). The completion runs exactly once, never before the call has returned: with
    // success and the bridge's reply when it took the command; otherwise with failure and why not
    // (the bridge's error, its HTTP status, the transport's error, "No response after 10 sec").
    void triggerTouchlinkWithCompletion(TouchlinkCompletion completion);

private:
    void switchAllLights(bool on);
    void readLights(const QJsonValue& lights);
    void readSchedules(const QJsonValue& schedules);

    QString m_username;
    QString m_host;
    QString m_name;
    QString m_swversion;
    QList<std::shared_ptr<RZHueLight>> m_lights;
    QList<std::shared_ptr<RZSchedule>> m_schedules;
    bool m_authenticated = false;
    QUrl m_readURL;
    QUrl m_writeURL;
    QString m_deviceType;
};
