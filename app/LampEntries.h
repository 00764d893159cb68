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

// Starts the lamp read of a rebuild. Its completion appends to `menu`, the menu of that rebuild,
// also when a later rebuild has replaced it, and is skipped once the delegate is gone.
void startLampRead(const std::shared_ptr<Menu>& menu, RZLumettaAppDelegate* delegate, LampReadReport report);

// The completion: a block of entries for every lamp of the read, or the notice that the bridge is
// unreachable when the read gave no lamp list (`hue` null after a transport failure).
void appendLampEntries(Menu& menu, const std::shared_ptr<RZHue>& hue, RZLumettaAppDelegate* delegate,
                       const LampReadReport& report);
