/*
 * Builds one lamp's submenu. The label names the lamp in the charts and entries, and the index
 * text addresses it in the colour-well and Apply tool tips.
 */
#include "app/LampSubmenu.h"

#include "app/ColorEntries.h"
#include "app/ColorWellTags.h"
#include "app/DelegateActions.h"
#include "platform/Localized.h"
#include "platform/Menu.h"
#include "platform/MenuItem.h"

using namespace DelegateActions;

std::shared_ptr<Menu> lampSubmenu(RZLumettaAppDelegate* delegate, const QString& label, const QString& index,
                                  bool lampIsOn) {
    using D = RZLumettaAppDelegate;
    auto submenu = Menu::create();
    ColorEntries::addChartEntries(*submenu, QStringLiteral("Color"), label, {label, index, QString()}, 40);
    submenu->addSeparatorItem();
    ColorEntries::addColorWellEntry(*submenu, delegate, QString(), index, LampColorWellTag);
    submenu->addSeparatorItem();
    submenu->addItem(localized("Rename Lamp"), entryAction(delegate, &D::rename))->setRepresentedObject(label);
    submenu->addItem(localized("Set Alarm"), entryAction(delegate, &D::alarmset))->setRepresentedObject(label);
    // The target is the label but the tool tip is the index, so the Apply buttons resolve to this
    // lamp's index.
    ColorEntries::addColorTextEntries(*submenu, delegate, label, index);
    submenu->addSeparatorItem();
    // The title shows the on state at the time the menu was built; both titles send the same
    // turnoff action.
    MenuItem* onOff =
        submenu->addItem(lampIsOn ? localized("Turn Off") : localized("Turn On"), entryAction(delegate, &D::turnoff));
    onOff->setToolTip(index);
    onOff->setRepresentedObject(label);
    return submenu;
}
