/*
 * Holds one schedule record. Only the name comes from the bridge's JSON; the URLs, credentials,
 * number, pending changes and write result are set from outside through the setters. Keyed
 * archiving keeps only the class, so an unarchived record starts with every field empty.
 */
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
    // Builds a record with every field empty, which is the same state initWithCoder returns.
    static std::shared_ptr<RZSchedule> init();

    QString name() const { return m_name; }
    QUrl readURL() const { return m_readURL; }
    QUrl writeURL() const { return m_writeURL; }
    QString username() const { return m_username; }
    QString host() const { return m_host; }
    // An empty optional stands for a record with no number, which is kept apart from the number
    // zero.
    std::optional<qint64> number() const { return m_number; }
    QJsonObject pendingChanges() const { return m_pendingChanges; }
    bool writeSuccess() const { return m_writeSuccess; }
    QString writeMessage() const { return m_writeMessage; }

    void setName(const QString& name) { m_name = name; }
    void setReadURL(const QUrl& url) { m_readURL = url; }
    void setWriteURL(const QUrl& url) { m_writeURL = url; }
    void setUsername(const QString& username) { m_username = username; }
    void setHost(const QString& host) { m_host = host; }
    void setNumber(std::optional<qint64> number) { m_number = number; }
    void setPendingChanges(const QJsonObject& changes) { m_pendingChanges = changes; }
    void setWriteSuccess(bool success) { m_writeSuccess = success; }
    void setWriteMessage(const QString& message) { m_writeMessage = message; }

    void readFromJSONDictionary(const std::optional<QJsonValue>& value) override;

    // ---- Keyed coding (encodeWithCoder, static initWithCoder) ----------------------------------
    QString archiveClassName() const override;
    void encodeWithCoder(KeyedArchiver& coder) const override;
    // Reads nothing from the coder and returns init(), so unarchiving drops every field, including
    // the name.
    static std::shared_ptr<RZSchedule> initWithCoder(KeyedUnarchiver& coder);

private:
    QString m_name;
    // None of these fields is filled by readFromJSONDictionary or restored from an archive; only
    // the setters change them.
    QUrl m_readURL;
    QUrl m_writeURL;
    QString m_username;
    QString m_host;
    std::optional<qint64> m_number;
    QJsonObject m_pendingChanges;
    // A new or unarchived record reports an unsuccessful write until setWriteSuccess is called.
    bool m_writeSuccess = false;
    QString m_writeMessage;
};
