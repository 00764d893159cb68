/*
 * Builds the "All" submenu from top to bottom. It holds the on, off, alarm and flash commands with
 * their key equivalents, the hex and RGB colour entries, a bar image, the brightness slider, the
 * two charts and the colour-well button, and each of them is aimed at every lamp through the
 * shared all-lamps text.
 */
#include "app/AllSubmenu.h"

#include "app/BrightnessEntry.h"
#include "app/ColorEntries.h"
#include "app/ColorWellTags.h"
#include "app/DelegateActions.h"
#include "model/LampTarget.h"
#include "platform/Localized.h"
#include "platform/Menu.h"
#include "platform/MenuItem.h"

using namespace DelegateActions;

std::shared_ptr<Menu> allSubmenu(RZLumettaAppDelegate* delegate) {
    using D = RZLumettaAppDelegate;
    // This one text serves as both represented object and tool tip, so every control below
    // resolves to all lamps.
    const QString& all = LampTarget::allText;
    auto submenu = Menu::create();
    submenu->addItem(localized("On"), entryAction(delegate, &D::allOn), QStringLiteral("O"));
    submenu->addItem(localized("Off"), entryAction(delegate, &D::allOff), QStringLiteral("F"));
    submenu->addItem(localized("Set Alarm"), entryAction(delegate, &D::alarmsetall), QStringLiteral("A"));
    submenu->addItem(localized("Flash Lights"), entryAction(delegate, &D::makeflash), QStringLiteral("J"));
    ColorEntries::addColorTextEntries(*submenu, delegate, all, all);
    submenu->addSeparatorItem();
    submenu->addItem(QString())->setImageNamed(QStringLiteral("bar2"));
    addBrightnessEntry(*submenu, delegate, QStringLiteral("All"), all, &D::sliderDidMoveAll, QSize(200, 60),
                       submenuSliderBrightness);
    submenu->addSeparatorItem();
    // The temperature holder is 60 high here, against 40 in the group and lamp submenus.
    ColorEntries::addChartEntries(*submenu, QStringLiteral("  Color   "), QStringLiteral("All"),
                                  {QString(), all, QString()}, 60);
    ColorEntries::addColorWellEntry(*submenu, delegate, QString(), all, AllColorWellTag);
    return submenu;
}
