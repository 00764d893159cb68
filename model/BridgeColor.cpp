/*
 * Turns a colour into the bridge's three whole numbers, all of them rounded through the same
 * float-narrowing helper.
 */
#include "model/BridgeColor.h"

#include "platform/Color.h"

#include <cmath>

long bridgeRound(double product) {
    return std::lround(static_cast<float>(product));
}

BridgeColor bridgeColor(const Color& color) {
    return {bridgeRound(color.hue() * 360) * 182, bridgeRound(color.saturation() * 255),
            bridgeRound(color.brightness() * 255)};
}
