// Colour entry from the menu: hexadecimal and RGB fields, their Apply buttons, the colour well.
#include "app/RZLumettaAppDelegate.h"

void RZLumettaAppDelegate::controlTextDidChange(QLineEdit*) {}

void RZLumettaAppDelegate::setcolor(QWidget*) {}

void RZLumettaAppDelegate::setcolor2(QWidget*) {}

void RZLumettaAppDelegate::buttonClicked(QWidget*) {}

void RZLumettaAppDelegate::colorAction(ColorWell*) {}

void RZLumettaAppDelegate::buttonPressed(QWidget*) {}
