/*
 * Formats a Color as text in several notations: rgb and cmyk lists, hex, UIKit, AppKit and
 * MonoTouch code snippets, and hue, saturation and brightness figures. The rgb, cmyk and hex texts
 * pass each channel through scaled, multiplying by 0.255, and then through decimalPart, which
 * keeps three rounded fractional digits. A component of 1.0 thus becomes 255, "255" or "ff", and
 * 0.0 becomes "000" or "00".
 */
#include "windows/ColorFormatter.h"

#include "platform/Color.h"

#include <cmath>
#include <limits>

namespace {

float scaled(double component) {
    // Components from 0 to 1 become 0 to 0.255, whose three fractional digits run from 0 to 255.
    return static_cast<float>(component * 0.255);
}

QString decimalTriple(const Color& color) {
    using namespace ColorFormatter;
    return QStringLiteral("%1, %2, %3")
        .arg(floatToStringWithDecimal(scaled(color.red())), floatToStringWithDecimal(scaled(color.green())),
             floatToStringWithDecimal(scaled(color.blue())));
}

QString percentage(double component) {
    const float narrowed = static_cast<float>(component);
    // Rounded to the nearest percent and padded to two digits: 0.05 gives "05%", 0.5 gives "50%",
    // 1.0 gives "100%".
    return QStringLiteral("%1%").arg(unsigned(narrowed * 100 + 0.5), 2, 10, QLatin1Char('0'));
}

} // namespace

namespace ColorFormatter {

quint64 decimalPart(float value, int precision) {
    const double v = value;
    const double d = std::pow(10.0, precision);
    // The integer part is subtracted, so only the fractional digits count; the added 0.5 rounds,
    // so 0.255 times 1000 with float error near 254.99999 still ends as 255.
    const double part = v * d - std::trunc(v) * d + 0.5;
    // Written so that NaN ends as 0 too.
    if (!(part >= 1))
        return 0;
    // The double for 2^64 is the first value too large for quint64, so anything at or above it is
    // capped at the maximum.
    if (part >= 18446744073709551616.0)
        return std::numeric_limits<quint64>::max();
    return quint64(part);
}

QString floatToStringWithDecimal(float value) {
    // Width 3 is a minimum: 5 gives "005", and a larger part is not cut.
    return QStringLiteral("%1").arg(decimalPart(value, 3), 3, 10, QLatin1Char('0'));
}

QString floatToStringWithHex(float value) {
    // Two hex digits at least: 255 gives "ff", 10 gives "0a".
    return QStringLiteral("%1").arg(decimalPart(value, 3), 2, 16, QLatin1Char('0'));
}

QString colorToRGBRepresentation(const Color& color) {
    return QStringLiteral("rgb(%1)").arg(decimalTriple(color));
}

QString colorToHEXRepresentation(const Color& color) {
    return QLatin1Char('#') + colorToHEXWithoutHashRepresentation(color);
}

QString colorToHEXWithoutHashRepresentation(const Color& color) {
    return floatToStringWithHex(scaled(color.red())) + floatToStringWithHex(scaled(color.green())) +
           floatToStringWithHex(scaled(color.blue()));
}

QString colorToUIColorRepresentation(const Color& color) {
    if (color.red() == color.green() && color.green() == color.blue())
        return QString::asprintf("[UIColor colorWithWhite:%.2ff alpha:1.0f];", color.red());
    return QString::asprintf("[UIColor colorWithRed:%.2ff green:%.2ff blue:%.2ff alpha:1.0f];", color.red(),
                             color.green(), color.blue());
}

QString colorToNSColorRepresentation(const Color& color) {
    return QString::asprintf("[NSColor colorWithCalibratedRed:%.2ff green:%.2ff blue:%.2ff alpha:1.0f];", color.red(),
                             color.green(), color.blue());
}

QString colorToMonoTouchRepresentation(const Color& color) {
    return QString::asprintf("new UIColor(red:%.2ff, green:%.2ff, blue:%.2ff, alpha:1.0f);", color.red(), color.green(),
                             color.blue());
}

QString colorToHueRepresentation(const Color& color) {
    // The hue fraction times 360 is truncated: 0.5 gives "180°".
    return QStringLiteral("%1°").arg(int(static_cast<float>(color.hue()) * 360));
}

QString colorToSaturationRepresentation(const Color& color) {
    return percentage(color.saturation());
}

QString colorToBrightnessRepresentation(const Color& color) {
    return percentage(color.brightness());
}

QString colorToCMYKRepresentation(const Color& color) {
    // The CMYK channels take the same 0.255 scaling as the rgb text.
    const Color::CMYK cmyk = color.deviceCMYK();
    return QStringLiteral("cmyk(%1, %2, %3, %4)")
        .arg(floatToStringWithDecimal(scaled(cmyk.cyan)), floatToStringWithDecimal(scaled(cmyk.magenta)),
             floatToStringWithDecimal(scaled(cmyk.yellow)), floatToStringWithDecimal(scaled(cmyk.black)));
}

} // namespace ColorFormatter
