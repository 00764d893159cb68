#include "app/PresetGroupSnapshots.h"

#include "bridge/RZHue.h"
#include "model/RZLumettaGroupStore.h"
#include "model/RZLumettaPresetStore.h"
#include "model/SettingsKeys.h"
#include "model/StoredBridge.h"
#include "platform/UserDefaults.h"

namespace {

// The store is looked up when the read answers: that save writes the whole list of that moment.
template <class Store, class Item> void takeSnapshot(const std::shared_ptr<Item>& item) {
    auto hue = storedBridge();
    item->setHue(hue);
    hue->readWithCompletion([](auto, auto) { Store::sharedStore()->save(); });
}

} // namespace

std::shared_ptr<RZLumettaPreset> newPresetFromBridge() {
    auto preset = RZLumettaPresetStore::sharedStore()->createPreset();
    takeSnapshot<RZLumettaPresetStore>(preset);
    return preset;
}

std::shared_ptr<RZLumettaGroup> newGroupFromBridge() {
    auto group = RZLumettaGroupStore::sharedStore()->createGroup();
    takeSnapshot<RZLumettaGroupStore>(group);
    return group;
}

void writePresetToBridge(const RZLumettaPreset& preset) {
    const std::shared_ptr<RZHue>& hue = preset.hue();
    if (!hue)
        return;
    const auto& defaults = UserDefaults::standardUserDefaults();
    hue->setHost(defaults.stringForKey(LumettaHostPrefKey));
    hue->setUsername(defaults.stringForKey(LumettaAPIUsernamePrefKey));
    hue->writeAll();
}
