#pragma once

#include <memory>

class Menu;
class RZLumettaAppDelegate;
class RZLumettaGroup;

// The submenu of one group of the status menu. It starts the group's bridge read, whose completion
// appends one check box per lamp of the bridge to this submenu, checked for the group's members.
std::shared_ptr<Menu> groupSubmenu(RZLumettaAppDelegate* delegate, const std::shared_ptr<RZLumettaGroup>& group);
