#pragma once

class StatusItem;

// The tray icon's images as the black-and-white option names them: with the option, the lamps
// symbol and its white form while the menu is open; without it, the bulb in both states.
void showMenuBarIcons(StatusItem& item, bool blackAndWhite);
