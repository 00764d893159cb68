#pragma once

#include <QString>

class Color;

// A colour written in the notations designers and programmers copy. The rgb(), hexadecimal and
// cmyk() forms scale each component by 0.255 in double precision and narrow that to single
// precision before taking three decimals, so some exact halves fall down: 1.0 gives 255, 0.5
// gives 127, 0.25 gives 64, 0.2 gives 51.
namespace ColorFormatter {

// The first `precision` decimals of the value (widened to double), a half going up:
// truncate(v * 10^p - int(v) * 10^p + 0.5). A negative or unrepresentable result gives 0.
quint64 decimalPart(float value, int precision);
// Three decimals as "%03u" and as "%02x".
QString floatToStringWithDecimal(float value);
QString floatToStringWithHex(float value);

// "rgb(255, 000, 000)".
QString colorToRGBRepresentation(const Color& color);
// "#ff0000" and "ff0000".
QString colorToHEXRepresentation(const Color& color);
QString colorToHEXWithoutHashRepresentation(const Color& color);
// Source code that builds the colour, components with two decimals and alpha always 1.0f. The
// UIColor form uses colorWithWhite: when red, green and blue are exactly equal.
QString colorToUIColorRepresentation(const Color& color);
QString colorToNSColorRepresentation(const Color& color);
QString colorToMonoTouchRepresentation(const Color& color);
// "180°": the hue, narrowed to single precision, times 360, truncated.
QString colorToHueRepresentation(const Color& color);
// "05%", "100%": narrowed to single precision, times 100, plus 0.5, truncated.
QString colorToSaturationRepresentation(const Color& color);
QString colorToBrightnessRepresentation(const Color& color);
// "cmyk(000, 255, 255, 000)" from the colour's device CMYK form.
QString colorToCMYKRepresentation(const Color& color);

} // namespace ColorFormatter
