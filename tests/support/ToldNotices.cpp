/*
 * Counts the notifications delivered before it was made and lists only the later ones: with 2
 * delivered at construction and 5 now, texts gives entries 2 to 4.
 */
#include "ToldNotices.h"

#include "platform/UserNotificationCenter.h"

ToldNotices::ToldNotices()
    : m_before(UserNotificationCenter::defaultUserNotificationCenter().deliveredNotifications().size()) {}

QStringList ToldNotices::texts() const {
    QStringList texts;
    const auto delivered = UserNotificationCenter::defaultUserNotificationCenter().deliveredNotifications();
    for (qsizetype i = m_before; i < delivered.size(); ++i)
        texts << delivered.at(i).notification.title + QStringLiteral(": ") +
                     delivered.at(i).notification.informativeText;
    return texts;
}
