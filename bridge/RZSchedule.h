#pragma once

#include "bridge/RZJSONSerializable.h"
#include "platform/Coding.h"
#include "platform/KeyedUnarchiver.h"

#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

// One schedule the bridge reported; the full-state read fills its name alone.
class RZSchedule : public RZJSONSerializable, public Coding {
public:
    static std::shared_ptr<RZSchedule> init();

    QString name() const { return name_; }
    QUrl readURL() const { return readURL_; }
    QUrl writeURL() const { return writeURL_; }
    QString username() const { return username_; }
    QString host() const { return host_; }
    std::optional<qint64> number() const { return number_; }
    QJsonObject pendingChanges() const { return pendingChanges_; }
    bool writeSuccess() const { return writeSuccess_; }
    QString writeMessage() const { return writeMessage_; }

    void setName(const QString& name) { name_ = name; }
    void setReadURL(const QUrl& url) { readURL_ = url; }
    void setWriteURL(const QUrl& url) { writeURL_ = url; }
    void setUsername(const QString& username) { username_ = username; }
    void setHost(const QString& host) { host_ = host; }
    void setNumber(std::optional<qint64> number) { number_ = number; }
    void setPendingChanges(const QJsonObject& changes) { pendingChanges_ = changes; }
    void setWriteSuccess(bool success) { writeSuccess_ = success; }
    void setWriteMessage(const QString& message) { writeMessage_ = message; }

    void readFromJSONDictionary(const std::optional<QJsonValue>& value) override;

    // ---- Keyed coding (encodeWithCoder, static initWithCoder) ----------------------------------
    QString archiveClassName() const override;
    void encodeWithCoder(KeyedArchiver& coder) const override;
    static std::shared_ptr<RZSchedule> initWithCoder(KeyedUnarchiver& coder);

private:
    QString name_;
    QUrl readURL_;
    QUrl writeURL_;
    QString username_;
    QString host_;
    std::optional<qint64> number_;
    QJsonObject pendingChanges_;
    bool writeSuccess_ = false;
    QString writeMessage_;
};
