/*
 * Builds the status menu's fixed entries in display order. It keeps each group's submenu beside
 * its group so that the single bridge read can fill them all later. The builder holds only the
 * delegate pointer and the report, and each build makes a new menu. The read's completion captures
 * copies of everything it needs, so it does not depend on the builder still existing.
 */
#include "app/StatusMenuBuilder.h"

#include "app/AllSubmenu.h"
#include "app/DelegateActions.h"
#include "app/GroupSubmenu.h"
#include "model/BridgeOperation.h"
#include "model/RZLumettaGroupStore.h"
#include "model/RZLumettaPresetStore.h"
#include "platform/Application.h"
#include "platform/Localized.h"
#include "platform/Menu.h"
#include "platform/MenuItem.h"

using namespace DelegateActions;
using D = RZLumettaAppDelegate;

namespace {

// "On" and "Off", the running one checked.
std::shared_ptr<Menu> modeSubmenu(bool running, MenuItem::Action on, MenuItem::Action off) {
    auto submenu = Menu::create();
    // The check mark is part of the localized title, so a running mode shows "✓On" and a stopped
    // one "✓Off". No item check state is used.
    submenu->addItem(running ? localized("✓On") : localized("On"), std::move(on));
    submenu->addItem(running ? localized("Off") : localized("✓Off"), std::move(off));
    return submenu;
}

} // namespace

StatusMenuBuilder::StatusMenuBuilder(D* delegate, LampReadReport report)
    : m_delegate(delegate), m_report(std::move(report)) {}

std::shared_ptr<Menu> StatusMenuBuilder::build(bool randomizing, bool loopmode) const {
    auto menu = Menu::create(QStringLiteral("Lumetta"));
    // The delegate gets this menu's open and close notes until replaceStatusBarMenu clears it on a
    // replaced menu.
    menu->setDelegate(m_delegate);
    addPresets(*menu);
    GroupSubmenus groupSubmenus = addGroups(*menu);
    addModes(*menu, randomizing, loopmode);
    // The read starts after presets, groups and modes are added and before "All" and the closing
    // commands. The group submenus move into the read, so addGroups must run first.
    startRead(menu, std::move(groupSubmenus));
    menu->addItem(localized("All"))->setSubmenu(allSubmenu(m_delegate));
    addClosingCommands(*menu);
    return menu;
}

void StatusMenuBuilder::addPresets(Menu& menu) const {
    const auto& presets = RZLumettaPresetStore::sharedStore()->allPresets();
    // With no presets, a single entry without an action stands in their place.
    if (presets.isEmpty()) {
        menu.addItem(localized("No presets, create one!"));
        return;
    }
    // Each entry carries its preset as represented object, so the one applyPreset action can tell
    // which preset was chosen.
    for (const auto& preset : presets)
        menu.addItem(preset->name(), entryAction(m_delegate, &D::applyPreset))
            ->setRepresentedObject(QVariant::fromValue(preset));
}

StatusMenuBuilder::GroupSubmenus StatusMenuBuilder::addGroups(Menu& menu) const {
    GroupSubmenus groupSubmenus;
    for (const auto& group : RZLumettaGroupStore::sharedStore()->allGroups()) {
        MenuItem* entry = menu.addItem(group->name());
        entry->setRepresentedObject(QVariant::fromValue(group));
        auto submenu = groupSubmenu(m_delegate, group);
        entry->setSubmenu(submenu);
        // Each submenu is kept with its group so the read's answer adds that group's lamp check
        // boxes to the very submenu shown.
        groupSubmenus.emplace_back(std::move(submenu), group);
    }
    return groupSubmenus;
}

// A full read is slow on a bridge, and every action rebuilds the menu: the group submenus take their
// check boxes from the read of the lamp entries, the same lamps at the same moment. The answer goes
// into this rebuild's menu, also when a later rebuild has replaced it, and is skipped once the
// delegate is gone.
void StatusMenuBuilder::startRead(const std::shared_ptr<Menu>& menu, GroupSubmenus groupSubmenus) const {
    readStoredBridge(
        [menu, groupSubmenus = std::move(groupSubmenus), delegate = m_delegate,
         report = m_report](const std::shared_ptr<RZHue>& hue) {
            // Without lamps, the group submenus stay as built. The lamp entries are still appended
            // even for a null hue, together with the report that passes the lamp count or a
            // missing lamp list on to the delegate.
            if (holdsLamps(hue)) {
                for (const auto& [submenu, group] : groupSubmenus)
                    appendLampCheckBoxes(*submenu, delegate, group, *hue);
            }
            appendLampEntries(*menu, hue, delegate, report);
        },
        m_delegate);
}

void StatusMenuBuilder::addModes(Menu& menu, bool randomizing, bool loopmode) const {
    menu.addSeparatorItem();
    // turnblue ends the running modes and opens the colour window.
    menu.addItem(localized("Change Colors"), entryAction(m_delegate, &D::turnblue));
    menu.addItem(localized("Random Mode"))
        ->setSubmenu(modeSubmenu(randomizing, entryAction(m_delegate, &D::randomize),
                                 entryAction(m_delegate, &D::randomizestop)));
    menu.addItem(localized("Presets Loop Mode"))
        ->setSubmenu(
            modeSubmenu(loopmode, entryAction(m_delegate, &D::startloop), entryAction(m_delegate, &D::stoploop)));
}

void StatusMenuBuilder::addClosingCommands(Menu& menu) const {
    menu.addSeparatorItem();
    menu.addItem(localized("Create Preset"), entryAction(m_delegate, &D::createPreset), QStringLiteral("C"));
    menu.addItem(localized("Create Group"), entryAction(m_delegate, &D::createGroup), QStringLiteral("G"));
    menu.addItem(localized("Preferences..."), entryAction(m_delegate, &D::preferences), QStringLiteral("P"));
    // Quit alone calls the application directly instead of going through the delegate. Like the
    // three commands above it, it passes a one-letter text after its action.
    menu.addItem(
        localized("Quit"), [](MenuItem*) { Application::shared().terminate(); }, QStringLiteral("Q"));
}
