#pragma once

#include <memory>

class Menu;
class RZLumettaAppDelegate;

// The submenu of "All": switching, alarm, flash, colour and brightness of every lamp at once.
std::shared_ptr<Menu> allSubmenu(RZLumettaAppDelegate* delegate);
