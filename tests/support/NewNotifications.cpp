/*
 * Remembers how many notifications the default centre had delivered when this was made. list
 * returns the deliveries past that count, then every scheduled one.
 */
#include "NewNotifications.h"

#include "platform/UserNotificationCenter.h"

namespace {

UserNotificationCenter& center() {
    return UserNotificationCenter::defaultUserNotificationCenter();
}

} // namespace

NewNotifications::NewNotifications() : m_deliveredBefore(center().deliveredNotifications().size()) {}

QList<UserNotification> NewNotifications::list() const {
    QList<UserNotification> given;
    const QList<UserNotificationCenter::Delivery> delivered = center().deliveredNotifications();
    // With 3 delivered at creation and 5 now, indices 3 and 4 are returned.
    for (qsizetype shown = m_deliveredBefore; shown < delivered.size(); ++shown)
        given.append(delivered.at(shown).notification);
    return given + center().scheduledNotifications();
}
