/*
 * Picks the tray icon's normal and open-menu images by the black-and-white option.
 */
#include "windows/MenuBarIcons.h"

#include "platform/StatusItem.h"

void showMenuBarIcons(StatusItem& item, bool blackAndWhite) {
    item.setImage(blackAndWhite ? QStringLiteral("lamps_symbol") : QStringLiteral("bulb"));
    item.setAlternateImage(blackAndWhite ? QStringLiteral("lamps_symbol-white") : QStringLiteral("bulb"));
}
