#include "model/RZLumettaPresetStore.h"

RZLumettaPresetStore::RZLumettaPresetStore()
    : LumettaItemStore(QStringLiteral("presets.archive"), QStringLiteral("Preset %1")) {}
