/*
 * Makes a brightness slider and wires its valueChanged to the delegate's action. The slider
 * becomes the view of a new entry whose own action finds that slider and sends the same action.
 */
#include "app/BrightnessEntry.h"

#include "app/DelegateActions.h"
#include "app/MenuControls.h"
#include "platform/Menu.h"

#include <QSlider>

using namespace DelegateActions;

MenuItem* addBrightnessEntry(Menu& menu, RZLumettaAppDelegate* delegate, const QString& title, const QString& toolTip,
                             void (RZLumettaAppDelegate::*action)(QSlider*), QSize size, double value) {
    QSlider* slider = MenuControls::brightnessSlider(size, value);
    slider->setToolTip(toolTip);
    connectControl(slider, &QSlider::valueChanged, delegate, action);
    MenuItem* entry = menu.addItem(title, entryAction(delegate, action));
    entry->setView(slider);
    return entry;
}
