// Presets and groups from the menu: create, apply, fill and delete.
#include "app/RZLumettaAppDelegate.h"

#include "app/GroupMembership.h"
#include "app/PresetGroupSnapshots.h"
#include "model/RZLumettaGroup.h"
#include "model/RZLumettaPreset.h"
#include "platform/ControlTag.h"
#include "platform/MenuItem.h"
#include "windows/NewPreset.h"
#include "windows/RZLumettaPrefsViewController.h"

#include <QCheckBox>
#include <QPointer>

// An open presets table lists the new name before the bridge has answered, and loses it again
// when the bridge gave nothing to make a preset of.
void RZLumettaAppDelegate::createPreset() {
    const QPointer<RZLumettaAppDelegate> self(this);
    const auto reloadPresetsTable = [self] {
        if (self && self->m_pvc)
            self->m_pvc->reloadPresetsTable();
    };
    createPresetFromBridge(reloadPresetsTable);
    reloadPresetsTable();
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
