#pragma once

#include <QDateTime>
#include <QString>

// A message for the user from the desktop's notification service. The sound is a name of the
// freedesktop sound theme; an empty name is silent.
struct UserNotification {
    QString title;
    QString informativeText;
    QDateTime deliveryDate; // invalid or past: delivered at once
    QString soundName;

    static QString defaultSoundName() { return QStringLiteral("message-new-instant"); }
};
