/*
 * On a connection of its own, listens for the launcher-entry Update signal from any service and
 * any object path. Each signal received is stored with its path, its first argument and its
 * property map, and then announced through updated().
 */
#include "LauncherEntryListener.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QUuid>

LauncherEntryListener::LauncherEntryListener(const QString& busAddress)
    : m_connectionName(QStringLiteral("dock-") + QUuid::createUuid().toString(QUuid::Id128)) {
    QDBusConnection bus = QDBusConnection::connectToBus(busAddress, m_connectionName);
    m_listening =
        bus.isConnected() && bus.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                         QStringLiteral("Update"), this, SLOT(receive(QDBusMessage)));
}

LauncherEntryListener::~LauncherEntryListener() {
    QDBusConnection::disconnectFromBus(m_connectionName);
}

void LauncherEntryListener::receive(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    QVariantMap properties;
    // The second argument arrives as a marshalled QDBusArgument and is streamed into a map; when
    // it is missing, the properties stay empty.
    if (arguments.size() > 1)
        arguments.at(1).value<QDBusArgument>() >> properties;
    m_updates.append(Update{message.path(), arguments.value(0).toString(), properties});
    emit updated();
}
