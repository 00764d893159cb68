// Lamps off while the computer sleeps and on again when it wakes, when the option is on.
#include "app/RZLumettaAppDelegate.h"

#include "bridge/RZHue.h"
#include "model/BridgeOperation.h"
#include "model/SettingsKeys.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"

#include <functional>

namespace {

// The option counts only as the text "1": a Boolean that is on reads so, and so does the text "1".
bool sleepOptionOn() {
    return UserDefaults::standardUserDefaults().stringForKey(LumettaSleepMode) == QLatin1String("1");
}

// Nobody waits for the answer: a bridge that cannot be read gets nothing written. `then` runs
// once the lamps have been told, at once when the option is off.
void switchAllLampsWhenOptionOn(
    void (RZHue::*switchAll)(), const std::function<void()>& then = [] {}) {
    if (!sleepOptionOn())
        return then();
    // The sleep delay waits for `then`, so it runs whatever the read gave.
    readStoredBridge([switchAll, then](const std::shared_ptr<RZHue>& hue) {
        if (holdsLamps(hue))
            (hue.get()->*switchAll)();
        then();
    });
}

} // namespace

void RZLumettaAppDelegate::fileNotifications() {
    auto& workspace = Workspace::shared();
    connect(&workspace, &Workspace::willSleep, this, &RZLumettaAppDelegate::receiveSleepNote);
    connect(&workspace, &Workspace::didWake, this, &RZLumettaAppDelegate::receiveWakeNote);
    if (sleepOptionOn())
        workspace.holdSleepDelay();
}

void RZLumettaAppDelegate::receiveSleepNote() {
    endModesQuietly();
    // The machine waits while the sleep delay is held, so the switch-off writes get out first.
    switchAllLampsWhenOptionOn(&RZHue::allLightsOff, [] { Workspace::shared().releaseSleepDelayWhenSent(); });
}

void RZLumettaAppDelegate::receiveWakeNote() {
    endModesQuietly();
    switchAllLampsWhenOptionOn(&RZHue::allLightsOn);
    if (sleepOptionOn())
        Workspace::shared().holdSleepDelay();
}
