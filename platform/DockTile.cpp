#include "platform/DockTile.h"

#include "platform/StatusItem.h"

#include <QDBusMessage>
#include <QVariantMap>

DockTile::DockTile(StatusItem* statusItem, QDBusConnection bus) : m_statusItem(statusItem), m_bus(std::move(bus)) {}

void DockTile::setBadgeLabel(const QString& label) {
    m_badgeLabel = label;
    if (m_statusItem)
        m_statusItem->setBadgeLabel(label);
    sendLauncherCount();
}

// A signal with no listener costs the bus nothing, so it goes out whether or not a dock runs.
void DockTile::sendLauncherCount() {
    if (!m_bus.isConnected())
        return;
    bool numeric = false;
    const qint64 count = m_badgeLabel.toLongLong(&numeric);
    QVariantMap properties{{QStringLiteral("count-visible"), numeric}};
    if (numeric)
        properties.insert(QStringLiteral("count"), count);
    QDBusMessage update = QDBusMessage::createSignal(
        launcherEntryPath(), QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    update << applicationURI() << properties;
    m_bus.send(update);
}
