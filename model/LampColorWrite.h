#pragma once

#include "model/BridgeColor.h"

class Color;
class RZHueLight;

// A colour as each kind of lamp takes it. Colour lamps get the bridge colour values; white lamps,
// which have no hue, a colour temperature with the brightness; dimmable lamps, which have no colour
// temperature either, the brightness alone.
struct ColorWrite {
    BridgeColor values;
    long mireds = 0;

    friend bool operator==(const ColorWrite&, const ColorWrite&) = default;
};

// The bridge colour values, and the colour temperature nearest to the colour's tint.
ColorWrite colorWrite(const Color& color);

// Sets what the lamp can take of the colour, as its last read tells (hue, or else a colour
// temperature, present), and writes it once. Hue and saturation go as doubles, brightness as a
// single-precision whole value. A lamp that is off is switched on in the same write: it refuses
// brightness and colour while it stays off.
void writeLampColor(RZHueLight& lamp, const ColorWrite& color);
// The same for a brightness from 0 to 255 alone.
void writeLampBrightness(RZHueLight& lamp, long brightness);
