/*
 * Declares the preset store as the shared item store for presets, with its list, creation, removal
 * and file path under preset names; its private constructor leaves the making to the base's
 * sharedStore.
 */
#pragma once

#include "model/LumettaItemStore.h"
#include "model/RZLumettaPreset.h"

// The process-wide ordered list of presets, kept in "Lumetta/presets.archive".
class RZLumettaPresetStore : public LumettaItemStore<RZLumettaPresetStore, RZLumettaPreset> {
public:
    Items& allPresets() { return items(); }
    std::shared_ptr<RZLumettaPreset> createPreset() { return appendNewItem(); }
    void removePresetAtIndex(int index) { removeItemAtIndex(index); }
    QString presetArchivePath() const { return archivePath(); }

private:
    friend class LumettaItemStore<RZLumettaPresetStore, RZLumettaPreset>;
    RZLumettaPresetStore();
};
