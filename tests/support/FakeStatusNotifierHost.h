#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QPoint>
#include <QStringList>

// A desktop's StatusNotifierItem host on a test's bus, as KDE Plasma, or GNOME with the
// AppIndicator extension, runs one: tray icons register with its watcher
// (org.kde.StatusNotifierWatcher), and a click on an icon in its panel reaches the item as
// Activate(x, y). Such a host tells the item nothing about where its icon is.
class FakeStatusNotifierHost : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
public:
    // Connects to the bus at `busAddress` and takes the watcher's name there.
    explicit FakeStatusNotifierHost(const QString& busAddress);
    ~FakeStatusNotifierHost() override;

    bool isRegistered() const { return m_registered; }
    QStringList registeredItems() const { return m_items; }
    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

    // A click on the icon of the item registered last, at that point of the screen.
    bool activateItem(QPoint at);

public slots:
    void RegisterStatusNotifierItem(const QString& service);
    void RegisterStatusNotifierHost(const QString& service);

signals:
    void StatusNotifierItemRegistered(const QString& service);
    void StatusNotifierItemUnregistered(const QString& service);
    void StatusNotifierHostRegistered();

private:
    QString m_connectionName;
    bool m_registered = false;
    QStringList m_items;
};
