#pragma once

#include <QString>

#include <memory>

class Menu;
class RZLumettaAppDelegate;

// The submenu of one lamp of the status menu: its charts, colour well, rename, alarm, colour entry
// and switch. The lamp's entries carry its label as represented object and its index text as tool tip.
std::shared_ptr<Menu> lampSubmenu(RZLumettaAppDelegate* delegate, const QString& label, const QString& index,
                                  bool lampIsOn);
