/*
 * Makes group snapshots from the stored bridge and writes preset snapshots back to it; each works
 * on the bridge object kept inside the preset or group.
 */
#include "app/PresetGroupSnapshots.h"

#include "bridge/RZHue.h"
#include "model/RZLumettaGroupStore.h"
#include "model/RZLumettaPreset.h"
#include "model/SettingsKeys.h"
#include "model/StoredBridge.h"
#include "platform/UserDefaults.h"
#include "windows/UserNotices.h"

// The save when the read answers writes the whole list of that moment.
std::shared_ptr<RZLumettaGroup> newGroupFromBridge() {
    auto group = RZLumettaGroupStore::sharedStore()->createGroup();
    auto hue = storedBridge();
    group->setHue(hue);
    // The completion ignores its results and saves the whole store, so a failed read still saves
    // the new group.
    hue->readWithCompletion([](auto, auto) { saveGroups(); });
    return group;
}

void writePresetToBridge(const RZLumettaPreset& preset) {
    const std::shared_ptr<RZHue>& hue = preset.hue();
    // A preset without a bridge object writes nothing.
    if (!hue)
        return;
    const auto& defaults = UserDefaults::standardUserDefaults();
    // Host and username are set on the snapshot itself before each write.
    hue->setHost(defaults.stringForKey(LumettaHostPrefKey));
    hue->setUsername(defaults.stringForKey(LumettaAPIUsernamePrefKey));
    hue->writeAll();
}
