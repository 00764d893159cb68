#include "windows/RefusalNotice.h"

#include "platform/UserNotificationCenter.h"

RZHueLight::RequestVerdict noticeWhenRefused(const QString& title) {
    return [title](const std::optional<QString>& refusal) {
        if (refusal)
            UserNotificationCenter::defaultUserNotificationCenter().scheduleNotification(
                UserNotification{title, *refusal, QDateTime(), UserNotification::defaultSoundName()});
    };
}
