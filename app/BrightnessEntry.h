#pragma once

#include <QSize>
#include <QString>

class Menu;
class MenuItem;
class QSlider;
class RZLumettaAppDelegate;

// Where the sliders of a group's and of the "All" submenu start, whatever the lamps' brightness.
constexpr double submenuSliderBrightness = 125;

// An entry whose view is a brightness slider; the slider names its lamps by its tool tip and sends
// `action` while it is dragged.
MenuItem* addBrightnessEntry(Menu& menu, RZLumettaAppDelegate* delegate, const QString& title, const QString& toolTip,
                             void (RZLumettaAppDelegate::*action)(QSlider*), QSize size, double value);
