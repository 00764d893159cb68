/*
 * Prepares a colour as each kind of lamp takes it and writes it to one lamp in a single write. The
 * lamp is switched on first, then given hue and saturation, a colour temperature, or neither, as
 * its last read shows.
 */
#include "model/LampColorWrite.h"

#include "bridge/RZHueLight.h"
#include "model/ColorTemperature.h"

namespace {

void switchOnWhenOff(RZHueLight& lamp) {
    if (!lamp.on())
        lamp.setOn(true);
}

double singlePrecision(long brightness) {
    // The value passes through float before it widens back to double, so the bridge gets it in
    // single precision.
    return double(static_cast<float>(brightness));
}

} // namespace

ColorWrite colorWrite(const Color& color) {
    return {bridgeColor(color), ColorTemperature::miredsOf(color)};
}

void writeLampColor(RZHueLight& lamp, const ColorWrite& color) {
    switchOnWhenOff(lamp);
    // Hue is tested first, so a lamp that reports both hue and colour temperature gets only hue
    // and saturation.
    if (lamp.hue()) {
        lamp.setHue(double(color.values.hue));
        lamp.setSaturation(double(color.values.saturation));
    } else if (lamp.colorTemperature()) {
        lamp.setColorTemperature(double(color.mireds));
    }
    lamp.setBrightness(singlePrecision(color.values.brightness));
    lamp.write();
}

void writeLampBrightness(RZHueLight& lamp, long brightness) {
    switchOnWhenOff(lamp);
    lamp.setBrightness(singlePrecision(brightness));
    lamp.write();
}
