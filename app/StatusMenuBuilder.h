#pragma once

#include "app/LampEntries.h"

#include <memory>
#include <utility>
#include <vector>

class Menu;
class RZLumettaAppDelegate;
class RZLumettaGroup;

// Builds a complete new status menu: presets, groups, colours and modes, "All" and the closing
// commands at once, and starts the one read whose answer appends the groups' lamp check boxes and
// the lamp entries to this menu. Every entry sends its action to the delegate.
class StatusMenuBuilder {
public:
    StatusMenuBuilder(RZLumettaAppDelegate* delegate, LampReadReport report);

    // The mode submenus mark which modes run.
    std::shared_ptr<Menu> build(bool randomizing, bool loopmode) const;

private:
    using GroupSubmenus = std::vector<std::pair<std::shared_ptr<Menu>, std::shared_ptr<RZLumettaGroup>>>;

    void addPresets(Menu& menu) const;
    GroupSubmenus addGroups(Menu& menu) const;
    void startRead(const std::shared_ptr<Menu>& menu, GroupSubmenus groupSubmenus) const;
    void addModes(Menu& menu, bool randomizing, bool loopmode) const;
    void addClosingCommands(Menu& menu) const;

    RZLumettaAppDelegate* m_delegate;
    LampReadReport m_report;
};
