#include "windows/StoreOption.h"

#include "windows/UserNotices.h"
#include "platform/UserDefaults.h"

void storeOption(bool on, const QString& key) {
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setBool(on, key);
    synchronizeSettings(defaults);
}
