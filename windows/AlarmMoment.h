#pragma once

#include <QDateTime>

// When an alarm set for `chosen` goes off: `chosen` itself when it lies after `now`, otherwise the
// next moment after `now` that shows the same clock time, today or on the next day. A window
// opened at the current moment thus sets its alarm for this time tomorrow.
QDateTime alarmMoment(const QDateTime& chosen, const QDateTime& now);
