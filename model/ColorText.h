#pragma once

#include "platform/Color.h"

#include <QString>

// The colour texts the user types into the menu (and that the chart views and the single-lamp
// window build from screen pixels). No text is rejected: what does not read as a number gives 0.

// A hexadecimal colour: one leading "#" is dropped; then leading white space is skipped, an
// optional 0x or 0X accepted and hexadecimal digits taken up to the first other character, into
// an unsigned 32-bit value (FFFFFFFF when the digits need more). Bits 16-23, 8-15 and 0-7 give
// red, green and blue, each divided by 255, of a device RGB colour with alpha 1; higher bits are
// ignored. So "#336699", "336699" and "0x336699" are the same colour, "FF" is pure blue, "FFF" is
// 00 0F FF, "12zz" is 00 00 12, and "", "#", "zz" and "-FF" are black.
Color colorFromHexText(const QString& text);

// The decimal number at the start of the text: leading white space skipped, then an optional sign,
// digits with an optional fraction (at least one digit), and an optional exponent. The C form is
// read whatever the locale ("1.5", never "1,5"). 0 when the text does not begin with a number; a
// number too large for a double reads as plus or minus infinity.
double decimalValue(const QString& text);

// The RGB entry: each text's decimalValue divided by 255, clamped to 0..1, as a device RGB colour
// with alpha 1. So "255", "0", "0" is red, "127.5" is one half, and "-5", "300" and "abc" give
// 0, 1 and 0.
Color colorFromRGBTexts(const QString& red, const QString& green, const QString& blue);
