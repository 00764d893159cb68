// Switching and brightness from the menu: lamps, groups and all lamps.
#include "app/RZLumettaAppDelegate.h"

void RZLumettaAppDelegate::sliderDidMove(QSlider*) {}

void RZLumettaAppDelegate::sliderDidMoveAll(QSlider*) {}

void RZLumettaAppDelegate::sliderDidMoveGroup(QSlider*) {}

void RZLumettaAppDelegate::groupOn(MenuItem*) {}

void RZLumettaAppDelegate::groupOff(MenuItem*) {}

void RZLumettaAppDelegate::turnoff(MenuItem*) {}

void RZLumettaAppDelegate::allOn() {}

void RZLumettaAppDelegate::allOff() {}
