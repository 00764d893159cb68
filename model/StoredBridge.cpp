#include "model/StoredBridge.h"

#include "bridge/RZHue.h"
#include "model/SettingsKeys.h"
#include "platform/UserDefaults.h"

// Both keys are read at each call, so the next bridge made reflects any change to the defaults.
std::shared_ptr<RZHue> storedBridge() {
    const auto& defaults = UserDefaults::standardUserDefaults();
    return RZHue::initWithHueHost(defaults.stringForKey(LumettaHostPrefKey),
                                  defaults.stringForKey(LumettaAPIUsernamePrefKey));
}
