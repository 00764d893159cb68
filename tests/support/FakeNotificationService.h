#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// The desktop's notification service (org.freedesktop.Notifications) on a test's bus: it records
// every notification it is sent and answers each with a fresh id. Like most desktops' it reads
// markup in the body unless told otherwise.
class FakeNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Notification {
        QString appName;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout = 0;
    };

    // Connects to the bus at `busAddress` and takes the service's name there.
    explicit FakeNotificationService(const QString& busAddress);
    ~FakeNotificationService() override;

    bool isRegistered() const { return m_registered; }
    QList<Notification> notifications() const { return m_notifications; }
    void setCapabilities(const QStringList& capabilities) { m_capabilities = capabilities; }

public slots:
    QStringList GetCapabilities() const { return m_capabilities; }
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout);

signals:
    void notified();

private:
    QString m_connectionName;
    bool m_registered = false;
    QList<Notification> m_notifications;
    QStringList m_capabilities{QStringLiteral("body"), QStringLiteral("body-markup")};
};
