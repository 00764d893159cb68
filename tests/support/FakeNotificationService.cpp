/*
 * Each instance opens its own named connection to the given bus, exports its slots at the
 * notifications object path and claims the service name. Notify stores the call's arguments, emits
 * notified and returns an id, and the destructor drops the connection by the same name.
 */
#include "FakeNotificationService.h"

#include <QUuid>

FakeNotificationService::FakeNotificationService(const QString& busAddress)
    : m_connectionName(QStringLiteral("notifications-") + QUuid::createUuid().toString(QUuid::Id128)) {
    QDBusConnection bus = QDBusConnection::connectToBus(busAddress, m_connectionName);
    // Short-circuit order: the object is exported only on a live connection, and the name is
    // claimed only after the export succeeded.
    m_registered =
        bus.isConnected() &&
        bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this, QDBusConnection::ExportAllSlots) &&
        bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

FakeNotificationService::~FakeNotificationService() {
    QDBusConnection::disconnectFromBus(m_connectionName);
}

uint FakeNotificationService::Notify(const QString& appName, uint, const QString& appIcon, const QString& summary,
                                     const QString& body, const QStringList& actions, const QVariantMap& hints,
                                     int expireTimeout) {
    m_notifications.append(Notification{appName, appIcon, summary, body, actions, hints, expireTimeout});
    emit notified();
    // The id is the list's length after appending, so the first notification gets 1 and the second
    // 2; replacesId is ignored.
    return uint(m_notifications.size());
}
