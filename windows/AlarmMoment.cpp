/*
 * Moves a chosen time already past to the next moment showing its local clock time.
 */
#include "windows/AlarmMoment.h"

QDateTime alarmMoment(const QDateTime& chosen, const QDateTime& now) {
    if (chosen > now)
        return chosen;
    const QDateTime local = chosen.toLocalTime();
    QDateTime today(now.toLocalTime().date(), local.time());
    return today > now ? today : QDateTime(today.date().addDays(1), local.time());
}
