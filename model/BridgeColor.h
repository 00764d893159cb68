#pragma once

class Color;

// The three whole numbers a Hue lamp takes for a colour. Every colour the application sends (typed
// texts, the colour panel, the chart views, the random mode, the single-lamp window) goes through
// bridgeColor(), so the same colour always gives the same numbers.
struct BridgeColor {
    // 0 to 65520 in steps of 182: hue in whole degrees times 182. 0 and 65520 are both red.
    long hue = 0;
    // 0 to 255.
    long saturation = 0;
    // 0 to 255.
    long brightness = 0;

    friend bool operator==(const BridgeColor&, const BridgeColor&) = default;
};

// R(x): the product, formed in double precision, narrowed to single precision and rounded to the
// nearest whole number with halves away from zero. The narrowing decides some halves: 0.49999999999
// becomes 0.5 and rounds to 1. Brightness sliders send bridgeRound(value) as their brightness.
long bridgeRound(double product);

// hue = R(h * 360) * 182, saturation = R(s * 255), brightness = R(b * 255), from the colour's own
// hue, saturation and brightness; alpha plays no part. 33 66 99 gives 38220, 170, 153.
BridgeColor bridgeColor(const Color& color);
