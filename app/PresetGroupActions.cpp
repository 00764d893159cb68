// Presets and groups from the menu: create, apply, fill and delete.
#include "app/RZLumettaAppDelegate.h"

void RZLumettaAppDelegate::createPreset() {}

void RZLumettaAppDelegate::createGroup() {}

void RZLumettaAppDelegate::applyPreset(MenuItem*) {}

void RZLumettaAppDelegate::checkedBox(QCheckBox*) {}

void RZLumettaAppDelegate::deleteGroup(MenuItem*) {}
