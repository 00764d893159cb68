// The single-lamp, alarm and rename windows opened from the menu.
#include "app/RZLumettaAppDelegate.h"

void RZLumettaAppDelegate::turnblue() {}

void RZLumettaAppDelegate::rename(MenuItem*) {}

void RZLumettaAppDelegate::renameGroup(MenuItem*) {}

void RZLumettaAppDelegate::alarmsetall(MenuItem*) {}

void RZLumettaAppDelegate::alarmset(MenuItem*) {}

void RZLumettaAppDelegate::alarmsetgroup(MenuItem*) {}
