#pragma once

class MenuItem;

// Chooses a menu entry as a user does, through Qt's own menu handling: the menus down to the entry
// open (the top one at the screen's corner when it is not open yet), the entry is made current and
// Return is pressed, so the menus close before the entry's action runs. Then the events that the
// closing posted are handled. True when every menu on the way opened.
bool chooseEntry(MenuItem& item);
