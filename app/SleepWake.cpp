// Lamps off while the computer sleeps and on again when it wakes, when the option is on.
#include "app/RZLumettaAppDelegate.h"

#include "bridge/RZHue.h"
#include "model/BridgeOperation.h"
#include "model/SettingsKeys.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"

namespace {

// The option counts only as the text "1": a Boolean that is on reads so, and so does the text "1".
bool sleepOptionOn() {
    return UserDefaults::standardUserDefaults().stringForKey(LumettaSleepMode) == QLatin1String("1");
}

// Nobody waits for the answer: a bridge that cannot be read gets nothing written.
void switchAllLampsWhenOptionOn(void (RZHue::*switchAll)()) {
    if (!sleepOptionOn())
        return;
    runBridgeOperation([switchAll](const std::shared_ptr<RZHue>& hue) { (hue.get()->*switchAll)(); });
}

} // namespace

void RZLumettaAppDelegate::fileNotifications() {
    auto& workspace = Workspace::shared();
    connect(&workspace, &Workspace::willSleep, this, &RZLumettaAppDelegate::receiveSleepNote);
    connect(&workspace, &Workspace::didWake, this, &RZLumettaAppDelegate::receiveWakeNote);
}

void RZLumettaAppDelegate::receiveSleepNote() {
    endModesQuietly();
    switchAllLampsWhenOptionOn(&RZHue::allLightsOff);
}

void RZLumettaAppDelegate::receiveWakeNote() {
    endModesQuietly();
    switchAllLampsWhenOptionOn(&RZHue::allLightsOn);
}
