/*
 * Builds colours with every component clamped to 0..1 by unitInterval, turns HSB into RGB through
 * six hue sectors, and derives hue, saturation, brightness and CMYK back from the stored RGB
 * components.
 */
#include "platform/Color.h"

#include <algorithm>
#include <cmath>

namespace {

// Written so that NaN, which fails every comparison, ends as 0.
double unitInterval(double value) {
    if (!(value > 0))
        return 0;
    return value < 1 ? value : 1;
}

} // namespace

Color::Color(Space space, double red, double green, double blue, double alpha)
    : m_space(space), m_red(unitInterval(red)), m_green(unitInterval(green)), m_blue(unitInterval(blue)),
      m_alpha(unitInterval(alpha)) {}

Color Color::deviceRGB(double red, double green, double blue, double alpha) {
    return Color(Space::DeviceRGB, red, green, blue, alpha);
}

Color Color::calibratedRGB(double red, double green, double blue, double alpha) {
    return Color(Space::CalibratedRGB, red, green, blue, alpha);
}

Color Color::calibratedHSB(double hue, double saturation, double brightness, double alpha) {
    const double h = unitInterval(hue) * 6;
    const double s = unitInterval(saturation);
    const double v = unitInterval(brightness);
    // h runs from 0 to 6, and hue 1 gives h 6, which is sector 0 again, so it wraps to red.
    // Example: hue 0.25 gives h 1.5, sector 1 and fraction 0.5.
    const int sector = int(h) % 6;
    const double fraction = h - std::floor(h);
    // p is the lowest component, q the one falling and t the one rising across a sector. With s 1,
    // v 1 and fraction 0.5, p is 0 and q and t are 0.5, so sector 1 gives red 0.5, green 1, blue
    // 0.
    const double p = v * (1 - s);
    const double q = v * (1 - s * fraction);
    const double t = v * (1 - s * (1 - fraction));
    switch (sector) {
    case 0:
        return calibratedRGB(v, t, p, alpha);
    case 1:
        return calibratedRGB(q, v, p, alpha);
    case 2:
        return calibratedRGB(p, v, t, alpha);
    case 3:
        return calibratedRGB(p, q, v, alpha);
    case 4:
        return calibratedRGB(t, p, v, alpha);
    default:
        return calibratedRGB(v, p, q, alpha);
    }
}

double Color::hue() const {
    const double max = std::max({m_red, m_green, m_blue});
    const double delta = max - std::min({m_red, m_green, m_blue});
    if (delta <= 0)
        return 0;
    double sixths;
    // The largest component picks the sector pair. For red 1, green 0.5, blue 0, delta is 1 and
    // sixths is 0.5, so the hue is 1/12.
    if (max == m_red)
        sixths = (m_green - m_blue) / delta;
    else if (max == m_green)
        sixths = 2 + (m_blue - m_red) / delta;
    else
        sixths = 4 + (m_red - m_green) / delta;
    // Red-led colours with more blue than green come out negative and wrap into 5..6.
    if (sixths < 0)
        sixths += 6;
    return sixths / 6;
}

double Color::saturation() const {
    const double max = std::max({m_red, m_green, m_blue});
    if (max <= 0)
        return 0;
    return (max - std::min({m_red, m_green, m_blue})) / max;
}

double Color::brightness() const {
    return std::max({m_red, m_green, m_blue});
}

Color::CMYK Color::deviceCMYK() const {
    // Example: red 0.5, green 0.25, blue 0 give black 0.5 and rest 0.5, then cyan 0, magenta 0.5,
    // yellow 1. Pure black would divide by a zero rest, so it returns early.
    const double black = 1 - brightness();
    if (black >= 1)
        return {0, 0, 0, 1};
    const double rest = 1 - black;
    return {(rest - m_red) / rest, (rest - m_green) / rest, (rest - m_blue) / rest, black};
}
