/*
 * Each instance opens a uniquely named connection to the given bus, exports its slots, signals and
 * properties at /StatusNotifierWatcher, and claims the watcher name. Items that register are
 * appended in order and announced by signal. activateItem sends Activate with a screen point to
 * the most recently registered item, over that same connection.
 */
#include "FakeStatusNotifierHost.h"

#include <QDBusMessage>
#include <QUuid>

FakeStatusNotifierHost::FakeStatusNotifierHost(const QString& busAddress)
    : m_connectionName(QStringLiteral("status-notifier-host-") + QUuid::createUuid().toString(QUuid::Id128)) {
    QDBusConnection bus = QDBusConnection::connectToBus(busAddress, m_connectionName);
    m_registered = bus.isConnected() &&
                   bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), this,
                                      QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                          QDBusConnection::ExportAllProperties) &&
                   bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"));
}

FakeStatusNotifierHost::~FakeStatusNotifierHost() {
    QDBusConnection::disconnectFromBus(m_connectionName);
}

void FakeStatusNotifierHost::RegisterStatusNotifierItem(const QString& service) {
    m_items.append(service);
    emit StatusNotifierItemRegistered(service);
}

// Host registrations are accepted and dropped; isHostRegistered reports true regardless.
void FakeStatusNotifierHost::RegisterStatusNotifierHost(const QString&) {}

bool FakeStatusNotifierHost::activateItem(QPoint at) {
    // With no registered item there is nothing to click, so no message is sent.
    if (m_items.isEmpty())
        return false;
    // The string the item registered with is used as the destination service; the object path is
    // fixed.
    QDBusMessage activate =
        QDBusMessage::createMethodCall(m_items.last(), QStringLiteral("/StatusNotifierItem"),
                                       QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Activate"));
    activate << at.x() << at.y();
    // True means only that the message was queued; no reply is awaited.
    return QDBusConnection(m_connectionName).send(activate);
}
