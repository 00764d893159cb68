#pragma once

#include <functional>
#include <memory>

class RZLumettaPreset;

// A new preset in the shared store, snapshotting the stored bridge as it is now. It is listed at
// once and saved once the bridge has answered. A read that gives no lamp list (no answer, or a
// username the bridge does not accept) makes no preset: it is taken out of the list again, the user
// is told, and `dropped` runs.
std::shared_ptr<RZLumettaPreset> createPresetFromBridge(std::function<void()> dropped);
