#pragma once

#include "bridge/RZHueLight.h"

#include <QString>

// A verdict for a lamp request whose refusal the user must hear of: when the bridge does not take
// it, a desktop notification with `title` (which names the lamp) and the bridge's reason.
RZHueLight::RequestVerdict noticeWhenRefused(const QString& title);
