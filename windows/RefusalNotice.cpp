/*
 * Makes a lamp-request verdict that tells the bridge's refusal in a desktop notice.
 */
#include "windows/RefusalNotice.h"

#include "windows/UserNotices.h"

RZHueLight::RequestVerdict noticeWhenRefused(const QString& title) {
    return [title](const std::optional<QString>& refusal) {
        if (refusal)
            tellUser(title, *refusal);
    };
}
