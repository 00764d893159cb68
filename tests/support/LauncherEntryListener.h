#pragma once

#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QVariantMap>

// A dock on a test's bus: records every launcher-entry count update
// (com.canonical.Unity.LauncherEntry.Update) sent there, from any sender and path.
class LauncherEntryListener : public QObject {
    Q_OBJECT
public:
    struct Update {
        QString path;
        QString appUri;
        QVariantMap properties;
    };

    explicit LauncherEntryListener(const QString& busAddress);
    ~LauncherEntryListener() override;

    bool isListening() const { return m_listening; }
    QList<Update> updates() const { return m_updates; }

signals:
    void updated();

private slots:
    void receive(const QDBusMessage& message);

private:
    QString m_connectionName;
    bool m_listening = false;
    QList<Update> m_updates;
};
