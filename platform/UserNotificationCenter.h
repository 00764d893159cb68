#pragma once

#include "platform/UserNotification.h"

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QDBusMessage;
class StatusItem;

// Delivers notifications at their delivery date through the desktop's notification service
// (org.freedesktop.Notifications on the session bus), their texts shown as they stand also where
// the service reads markup. Where no service answers, the tray item's balloon shows them instead.
// The wait for the delivery date runs on the layer's clock.
class UserNotificationCenter : public QObject {
    Q_OBJECT
public:
    enum class Route { NotificationService, TrayBalloon, Nowhere };
    struct Delivery {
        UserNotification notification;
        Route route;
    };

    // The application's, on the session bus.
    static UserNotificationCenter& defaultUserNotificationCenter();
    explicit UserNotificationCenter(QDBusConnection bus, QObject* parent = nullptr);

    // The item whose balloon stands in for a missing notification service.
    void setStatusItem(StatusItem* statusItem);

    void scheduleNotification(const UserNotification& notification);

    // Not yet shown (waiting for their delivery date or for the service's answer), in the order scheduled.
    QList<UserNotification> scheduledNotifications() const;
    // Shown so far, in the order shown, with the way each went.
    QList<Delivery> deliveredNotifications() const { return m_delivered; }

    static QString applicationName() { return QStringLiteral("Lumetta"); }

signals:
    void didDeliverNotification();

private:
    struct Pending {
        quint64 id;
        UserNotification notification;
    };

    void deliver(quint64 id);
    void sendToService(const Pending& pending);
    void notify(const Pending& pending, bool bodyIsMarkup);
    // The reply goes to `answered`; where the service does not answer, the balloon shows instead.
    void callService(const QDBusMessage& call, const Pending& pending,
                     std::function<void(const QDBusMessage& reply)> answered);
    void showInBalloon(const Pending& pending);
    void delivered(const Pending& pending, Route route);

    QDBusConnection m_bus;
    QPointer<StatusItem> m_statusItem;
    QList<Pending> m_pending;
    QList<Delivery> m_delivered;
    quint64 m_nextId = 1;
};
