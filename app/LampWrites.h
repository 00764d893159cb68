#pragma once

#include "model/LampColorWrite.h"
#include "model/LampTargetOperation.h"

// What the menu's colour and switching actions do to each lamp they reach: set the values and
// write the lamp once. A colour or a brightness switches a lamp that is off on in the same write.
LampWork writeColor(const ColorWrite& color);
// A brightness from 0 to 255, sent as a single-precision whole value.
LampWork writeBrightness(long brightness);
LampWork writeOnState(bool on);
// The opposite of the on state that this read reported, whatever the menu showed when it was made.
LampWork writeReversedOnState();
