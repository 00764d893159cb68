#include "model/RZLumettaPresetStore.h"

// This is private; only sharedStore in the friend base makes one.
RZLumettaPresetStore::RZLumettaPresetStore()
    : LumettaItemStore(QStringLiteral("presets.archive"), QStringLiteral("presets"), QStringLiteral("Preset %1")) {}
