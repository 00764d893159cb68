#pragma once

#include <functional>
#include <memory>

class Menu;
class RZHue;
class RZLumettaAppDelegate;

// What the lamp read of a rebuild tells its owner besides what it appends to the menu.
struct LampReadReport {
    // The read gave no lamp list: the bridge did not answer or did not accept the username.
    std::function<void()> noLampList;
    // After each lamp: how many of this read's lamps were reachable so far.
    std::function<void(int reachable)> lampCounted;
};

// What the rebuild's read appends to its menu: a block of entries for every lamp of the read, or the
// notice that the bridge is unreachable when the read gave no lamp list (`hue` null after a
// transport failure).
void appendLampEntries(Menu& menu, const std::shared_ptr<RZHue>& hue, RZLumettaAppDelegate* delegate,
                       const LampReadReport& report);
