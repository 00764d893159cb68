/*
 * Finds the white nearest to a colour's tint: the sRGB components are linearised, converted to CIE
 * 1960 u, v, and compared with the black-body curve at every whole mired from the coolest to the
 * warmest. A chart position maps linearly onto the same range.
 */
#include "model/ColorTemperature.h"

#include "platform/Color.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct Chromaticity {
    double u = 0;
    double v = 0;
};

// Undoes the sRGB curve: components at or below 0.04045 are linear after division by 12.92, those
// above follow the 2.4 power law.
double linear(double component) {
    return component <= 0.04045 ? component / 12.92 : std::pow((component + 0.055) / 1.055, 2.4);
}

// CIE 1960 u, v of an sRGB colour; black has the chromaticity of white.
Chromaticity chromaticityOf(const Color& color) {
    const double r = linear(color.red());
    const double g = linear(color.green());
    const double b = linear(color.blue());
    double x = 0.4124 * r + 0.3576 * g + 0.1805 * b;
    double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    double z = 0.0193 * r + 0.1192 * g + 0.9505 * b;
    // A zero or negative sum, as black gives, would make the division below undefined, so such a
    // colour takes white's XYZ instead.
    if (x + 15 * y + 3 * z <= 0) {
        x = 0.9505;
        y = 1.0;
        z = 1.0890;
    }
    const double denominator = x + 15 * y + 3 * z;
    return {4 * x / denominator, 6 * y / denominator};
}

// The black-body curve (Krystek's approximation, good from 1000 K to 15000 K).
Chromaticity blackBodyAt(double kelvin) {
    const double t = kelvin;
    return {(0.860117757 + 1.54118254e-4 * t + 1.28641212e-7 * t * t) / (1 + 8.42420235e-4 * t + 7.08145163e-7 * t * t),
            (0.317398726 + 4.22806245e-5 * t + 4.20481691e-8 * t * t) /
                (1 - 2.89741816e-5 * t + 1.61456053e-7 * t * t)};
}

} // namespace

namespace ColorTemperature {

long miredsOf(const Color& color) {
    const Chromaticity tint = chromaticityOf(color);
    long nearest = coolestMireds;
    double nearestDistance = std::numeric_limits<double>::infinity();
    // Tries 348 candidates, 153 through 500. The strict less-than keeps the lowest mired value
    // when two distances tie.
    for (long mireds = coolestMireds; mireds <= warmestMireds; ++mireds) {
        const Chromaticity white = blackBodyAt(1e6 / double(mireds));
        const double distance = std::hypot(white.u - tint.u, white.v - tint.v);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = mireds;
        }
    }
    return nearest;
}

long miredsAcrossChart(double fraction) {
    // NaN and infinities go to the middle, and everything else is clamped to 0..1. For example,
    // 0.5 gives 500 − 0.5 × 347 = 326.5, which rounds to 327; 0 and −2 give 500, and 1 gives 153.
    const double across = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.5;
    return std::lround(double(warmestMireds) - across * double(warmestMireds - coolestMireds));
}

} // namespace ColorTemperature
