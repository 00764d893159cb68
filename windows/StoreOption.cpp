/*
 * Sets one Boolean preference, then writes the settings file at once and tells the user if that
 * fails.
 */
#include "windows/StoreOption.h"

#include "platform/UserDefaults.h"
#include "windows/UserNotices.h"

void storeOption(bool on, const QString& key) {
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setBool(on, key);
    synchronizeSettings(defaults);
}
