/*
 * Schedules messages for the user and shows each one through the desktop notification service over
 * D-Bus, with the tray item's balloon as the fallback. scheduleNotification gives each message an
 * id, keeps it pending and starts a timer for its delivery time. deliver asks the service for its
 * capabilities and then sends Notify. An error reply to either call, including a time-out, sends
 * the message to the balloon instead, and so does a disconnected bus. delivered removes the
 * message from the pending list, records it with its route in a bounded history, and emits
 * didDeliverNotification.
 */
#include "platform/UserNotificationCenter.h"

#include "platform/Log.h"
#include "platform/StatusItem.h"
#include "platform/Timer.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString servicePath = QStringLiteral("/org/freedesktop/Notifications");

// A service that takes longer than this is as good as none: the balloon shows instead.
constexpr int serviceTimeoutMilliseconds = 5000;
// Long enough for tests and a glance at recent history; older deliveries are forgotten.
constexpr qsizetype deliveriesKept = 100;

} // namespace

UserNotificationCenter& UserNotificationCenter::defaultUserNotificationCenter() {
    // The center is created once on the session bus and lives for the rest of the process.
    static UserNotificationCenter* center = new UserNotificationCenter(QDBusConnection::sessionBus());
    return *center;
}

UserNotificationCenter::UserNotificationCenter(QDBusConnection bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)) {}

void UserNotificationCenter::setStatusItem(StatusItem* statusItem) {
    // With no status item, messages that cannot reach the service are logged and recorded with the
    // route Nowhere.
    m_statusItem = statusItem;
}

void UserNotificationCenter::scheduleNotification(const UserNotification& notification) {
    // The ids increase with each message, so each pending entry is found by its id even when two
    // messages have the same texts.
    const quint64 id = m_nextId++;
    m_pending.append(Pending{id, notification});
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // A delivery time 2500 ms ahead waits 2.5 s on the scaled clock. An invalid or past time waits
    // 0 and is delivered on the next pass of the event loop.
    const double seconds =
        notification.deliveryDate.isValid() ? std::max<qint64>(0, now.msecsTo(notification.deliveryDate)) / 1000.0 : 0;
    QTimer::singleShot(Clock::milliseconds(seconds), Qt::PreciseTimer, this, [this, id] { deliver(id); });
}

QList<UserNotification> UserNotificationCenter::scheduledNotifications() const {
    QList<UserNotification> waiting;
    for (const Pending& pending : m_pending)
        waiting.append(pending.notification);
    return waiting;
}

// A notification stays scheduled until it has been shown, also while the service is being asked.
void UserNotificationCenter::deliver(quint64 id) {
    const auto found =
        std::find_if(m_pending.cbegin(), m_pending.cend(), [id](const Pending& p) { return p.id == id; });
    // An id that is no longer pending is ignored.
    if (found == m_pending.cend())
        return;
    // The entry is copied because delivered removes it from m_pending, and the asynchronous D-Bus
    // callbacks each capture their own copy.
    const Pending pending = *found; // the list changes once it is shown
    if (m_bus.isConnected())
        sendToService(pending);
    else
        showInBalloon(pending);
}

// A service that reads the body as markup is sent the body's characters escaped; the texts hold
// names from the bridge and paths, never markup of ours. The service is asked each time, as
// another may have taken its place.
void UserNotificationCenter::sendToService(const Pending& pending) {
    const QDBusMessage ask =
        QDBusMessage::createMethodCall(service, servicePath, service, QStringLiteral("GetCapabilities"));
    callService(ask, pending, [this, pending](const QDBusMessage& capabilities) {
        // The first argument of the reply is the service's capability list; a body-markup entry
        // there means the body is escaped.
        notify(pending, capabilities.arguments().value(0).toStringList().contains(QStringLiteral("body-markup")));
    });
}

void UserNotificationCenter::notify(const Pending& pending, bool bodyIsMarkup) {
    const UserNotification& notification = pending.notification;
    QDBusMessage notify = QDBusMessage::createMethodCall(service, servicePath, service, QStringLiteral("Notify"));
    QVariantMap hints;
    if (!notification.soundName.isEmpty())
        hints.insert(QStringLiteral("sound-name"), notification.soundName);
    // For example, a<b is sent as a&lt;b.
    const QString body = bodyIsMarkup ? notification.informativeText.toHtmlEscaped() : notification.informativeText;
    // The arguments follow the freedesktop Notify call: the application name, 0 so that no earlier
    // notification is replaced, no icon, the summary, the body, no actions, the hints, and -1 for
    // the service's default expiry.
    notify << applicationName() << quint32(0) << QString() << notification.title << body << QStringList() << hints
           << qint32(-1);
    callService(notify, pending,
                [this, pending](const QDBusMessage&) { delivered(pending, Route::NotificationService); });
}

void UserNotificationCenter::callService(const QDBusMessage& call, const Pending& pending,
                                         std::function<void(const QDBusMessage& reply)> answered) {
    // asyncCall gives up after five seconds with an error reply, which takes the balloon path
    // below.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, serviceTimeoutMilliseconds), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, pending, answered = std::move(answered)] {
                // The watcher is deleted later, because it is still emitting the signal being
                // handled.
                watcher->deleteLater();
                const QDBusMessage reply = watcher->reply();
                // Only a non-error reply moves on to the next step; any error sends this message
                // to the balloon.
                if (reply.type() != QDBusMessage::ErrorMessage) {
                    answered(reply);
                    return;
                }
                logLine(QStringLiteral("No notification service answered (%1); showing the tray balloon")
                            .arg(reply.errorName()));
                showInBalloon(pending);
            });
}

void UserNotificationCenter::showInBalloon(const Pending& pending) {
    const UserNotification& notification = pending.notification;
    // Without a tray item the message is still counted as delivered, so it does not stay pending
    // for ever.
    if (!m_statusItem) {
        logLine(QStringLiteral("Notification not shown, no tray item: %1").arg(notification.title));
        delivered(pending, Route::Nowhere);
        return;
    }
    m_statusItem->trayIcon()->showMessage(notification.title, notification.informativeText,
                                          QSystemTrayIcon::Information);
    delivered(pending, Route::TrayBalloon);
}

void UserNotificationCenter::delivered(const Pending& pending, Route route) {
    m_delivered.append(Delivery{pending.notification, route});
    const quint64 id = pending.id;
    m_pending.removeIf([id](const Pending& p) { return p.id == id; });
    // Entries are appended one at a time, so removing the oldest one keeps the history at 100
    // entries.
    if (m_delivered.size() > deliveriesKept)
        m_delivered.removeFirst();
    // The signal is emitted after both lists are updated, so receivers see the message as
    // delivered and no longer scheduled.
    emit didDeliverNotification();
}
