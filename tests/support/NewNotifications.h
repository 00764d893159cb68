#pragma once

#include "platform/UserNotification.h"

#include <QList>

// The notifications the application's notification centre has been given since this was made,
// shown or still waiting, oldest first.
class NewNotifications {
public:
    NewNotifications();
    QList<UserNotification> list() const;

private:
    qsizetype m_deliveredBefore;
};
