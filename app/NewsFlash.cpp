// The news polls. Flashing on news comes with the news options; until then a poll finds its
// option off and has nothing to do.
#include "app/RZLumettaAppDelegate.h"

void RZLumettaAppDelegate::timerFireMethod() {}

void RZLumettaAppDelegate::timerfacebook() {}

void RZLumettaAppDelegate::requestHasFinishedWithData(const QByteArray&) {}

void RZLumettaAppDelegate::makeflash(MenuItem*) {}
