// Presets and groups from the menu: create, apply, fill and delete.
#include "app/RZLumettaAppDelegate.h"

#include "app/GroupMembership.h"
#include "app/PresetGroupSnapshots.h"
#include "model/RZLumettaGroup.h"
#include "model/RZLumettaPreset.h"
#include "platform/ControlTag.h"
#include "platform/MenuItem.h"
#include "windows/RZLumettaPrefsViewController.h"

#include <QCheckBox>

void RZLumettaAppDelegate::createPreset() {
    newPresetFromBridge();
    // An open presets table lists the new name before the bridge has answered.
    if (m_pvc)
        m_pvc->reloadPresetsTable();
}

void RZLumettaAppDelegate::createGroup() {
    newGroupFromBridge();
}

void RZLumettaAppDelegate::applyPreset(MenuItem* sender) {
    if (const auto preset = sender->representedObject().value<std::shared_ptr<RZLumettaPreset>>())
        writePresetToBridge(*preset);
}

void RZLumettaAppDelegate::checkedBox(QCheckBox* sender) {
    setLampMembership(sender->toolTip(), controlTag(sender), sender->isChecked());
}

void RZLumettaAppDelegate::deleteGroup(MenuItem* sender) {
    deleteGroupFromStore(sender->representedObject().value<std::shared_ptr<RZLumettaGroup>>());
}
