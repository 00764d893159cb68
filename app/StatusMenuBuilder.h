#pragma once

#include "app/LampEntries.h"

#include <memory>

class Menu;
class RZLumettaAppDelegate;

// Builds a complete new status menu: presets, groups, colours and modes, "All" and the closing
// commands at once, and starts the reads that append the groups' lamp check boxes and the lamp
// entries to this menu when the bridge answers. Every entry sends its action to the delegate.
class StatusMenuBuilder {
public:
    StatusMenuBuilder(RZLumettaAppDelegate* delegate, LampReadReport report);

    // The mode submenus mark which modes run.
    std::shared_ptr<Menu> build(bool randomizing, bool loopmode) const;

private:
    void addPresets(Menu& menu) const;
    void addGroups(Menu& menu) const;
    void addModes(Menu& menu, bool randomizing, bool loopmode) const;
    void addClosingCommands(Menu& menu) const;

    RZLumettaAppDelegate* m_delegate;
    LampReadReport m_report;
};
