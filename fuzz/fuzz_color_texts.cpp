// The colour texts a user types into the menu: up to three lines of the input, read as
// hexadecimal colours, decimal numbers and an RGB entry, and every colour written back out in
// each text notation of the colour formatter.
#include "FuzzSupport.h"
#include "model/ColorText.h"
#include "windows/ColorFormatter.h"

#include <QStringList>

#include <cmath>

namespace {

bool inUnitRange(double component) {
    return component >= 0 && component <= 1;
}

void checkColor(const Color& color) {
    if (!inUnitRange(color.red()) || !inUnitRange(color.green()) || !inUnitRange(color.blue()) || color.alpha() != 1)
        Fuzz::fail("a colour read from text has a component outside 0..1");
    const QString hex = ColorFormatter::colorToHEXRepresentation(color);
    if (hex.size() != 7 || !hex.startsWith(u'#'))
        Fuzz::fail("the hexadecimal form is not #rrggbb");
    // The formatter narrows each component on its way out, by at most one step.
    const Color back = colorFromHexText(hex);
    constexpr double oneStep = 1.5 / 255;
    if (std::abs(back.red() - color.red()) > oneStep || std::abs(back.green() - color.green()) > oneStep ||
        std::abs(back.blue() - color.blue()) > oneStep)
        Fuzz::fail("the hexadecimal form does not read back as the same colour");
    for (const QString& text :
         {ColorFormatter::colorToRGBRepresentation(color), ColorFormatter::colorToHEXWithoutHashRepresentation(color),
          ColorFormatter::colorToUIColorRepresentation(color), ColorFormatter::colorToNSColorRepresentation(color),
          ColorFormatter::colorToMonoTouchRepresentation(color), ColorFormatter::colorToHueRepresentation(color),
          ColorFormatter::colorToSaturationRepresentation(color),
          ColorFormatter::colorToBrightnessRepresentation(color), ColorFormatter::colorToCMYKRepresentation(color)}) {
        if (text.isEmpty())
            Fuzz::fail("a colour notation came out empty");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList texts = QString::fromUtf8(Fuzz::bytes(data, size)).split(u'\n');
    for (const QString& text : texts.mid(0, 3)) {
        checkColor(colorFromHexText(text));
        if (std::isnan(decimalValue(text)))
            Fuzz::fail("a text read as a decimal number gave NaN");
    }
    checkColor(colorFromRGBTexts(texts.value(0), texts.value(1), texts.value(2)));
    return 0;
}
