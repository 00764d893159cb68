#pragma once

#include <memory>

class Menu;
class RZHue;
class RZLumettaAppDelegate;
class RZLumettaGroup;

// The submenu of one group of the status menu: the group's commands, colours and brightness.
std::shared_ptr<Menu> groupSubmenu(RZLumettaAppDelegate* delegate, const std::shared_ptr<RZLumettaGroup>& group);

// Appends to a group's submenu one check box per lamp of `hue`, checked for the group's members.
void appendLampCheckBoxes(Menu& submenu, RZLumettaAppDelegate* delegate, const std::shared_ptr<RZLumettaGroup>& group,
                          const RZHue& hue);
