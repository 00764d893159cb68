#pragma once

#include <QPoint>

class MenuItem;
class QMenu;
class QSlider;

// Chooses a menu entry as a user does, through Qt's own menu handling: the menus down to the entry
// open (the top one at the screen's corner when it is not open yet), the entry is made current and
// Return is pressed, so the menus close before the entry's action runs. Then the events that the
// closing posted are handled. True when every menu on the way opened.
bool chooseEntry(MenuItem& item);

// Opens the submenu of an entry of an open menu as resting the pointer on the entry does. True when
// it opened.
bool openSubmenuOf(MenuItem& item);

// The pointer in an open menu, in its coordinates: the events go to the menu's window, so they take
// the window system's path through whatever pop-ups stand open, as a real pointer's do.
void clickInMenu(QMenu& menu, QPoint at);
// A press at `from`, the pointer moved to `to` in `steps` and released there.
void dragInMenu(QMenu& menu, QPoint from, QPoint to, int steps = 12);

// The middle of a slider's knob, in the coordinates of the menu that shows it.
QPoint knobInMenu(const QSlider& slider, const QMenu& menu);
