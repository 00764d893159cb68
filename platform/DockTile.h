#pragma once

#include <QDBusConnection>
#include <QPointer>
#include <QString>

class StatusItem;

// The application's badge: a short text ("3" reachable lamps, "!" for no bridge) drawn over the
// tray icon and shown in its tool tip. Docks and launchers that take counts over the session bus
// (com.canonical.Unity.LauncherEntry, which docks such as Plank and Dash to Dock read) get a numeric badge
// as their count too; any other badge hides their count.
class DockTile {
public:
    explicit DockTile(StatusItem* statusItem, QDBusConnection bus = QDBusConnection::sessionBus());

    QString badgeLabel() const { return m_badgeLabel; }
    // An empty label removes the badge.
    void setBadgeLabel(const QString& label);

    // The desktop entry the launchers know the application by.
    static QString applicationURI() { return QStringLiteral("application://lumetta.desktop"); }
    static QString launcherEntryPath() { return QStringLiteral("/com/canonical/unity/launcherentry/lumetta"); }

private:
    void sendLauncherCount();

    QPointer<StatusItem> m_statusItem;
    QDBusConnection m_bus;
    QString m_badgeLabel;
};
