/*
 * Makes a bridge object from the host and API user name saved in the settings, reading both
 * settings anew at each call.
 */
#include "app/StoredBridge.h"

#include "app/SettingsKeys.h"
#include "bridge/RZHue.h"
#include "platform/UserDefaults.h"

std::shared_ptr<RZHue> storedBridge() {
    const auto& defaults = UserDefaults::standardUserDefaults();
    return RZHue::initWithHueHost(defaults.stringForKey(LumettaHostPrefKey),
                                  defaults.stringForKey(LumettaAPIUsernamePrefKey));
}
