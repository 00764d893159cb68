#include "windows/NewPreset.h"

#include "bridge/RZHue.h"
#include "model/BridgeOperation.h"
#include "model/RZLumettaPresetStore.h"
#include "model/StoredBridge.h"
#include "windows/UserNotices.h"

namespace {

// Looked up by identity: the list may have changed while the bridge was read.
void dropFromStore(const std::shared_ptr<RZLumettaPreset>& preset) {
    auto store = RZLumettaPresetStore::sharedStore();
    store->removePresetAtIndex(int(store->allPresets().indexOf(preset)));
}

} // namespace

std::shared_ptr<RZLumettaPreset> createPresetFromBridge(std::function<void()> dropped) {
    auto preset = RZLumettaPresetStore::sharedStore()->createPreset();
    auto hue = storedBridge();
    preset->setHue(hue);
    // The completion holds the preset only weakly: a preset removed meanwhile is not brought back.
    hue->readWithCompletion(
        [weakPreset = std::weak_ptr(preset), dropped = std::move(dropped)](const std::shared_ptr<RZHue>& read, auto) {
            const auto preset = weakPreset.lock();
            if (preset && !givesLampList(read)) {
                dropFromStore(preset);
                tellUser(QStringLiteral("Preset Not Made"),
                         QStringLiteral("The bridge did not answer; no preset was made"));
                if (dropped)
                    dropped();
                return;
            }
            savePresets();
        });
    return preset;
}
