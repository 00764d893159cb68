/*
 * Turns a lamp's reported hue, saturation and brightness into a calibrated HSB colour. That colour
 * then gives a hex title and a filled 15 x 15 pixmap.
 */
#include "app/LampSwatch.h"

#include "bridge/LampDescriptionCuts.h"
#include "model/ColorText.h"
#include "platform/QColorConversion.h"

namespace {

constexpr double bridgeHueRange = 65520;
constexpr double bridgeComponentRange = 255;
// The largest single-precision value below 256, so that a component of 1 still gives ff.
constexpr double componentScale = 256 - 1.0 / 65536;

QString twoHexDigits(double component) {
    // Truncates rather than rounds: 1.0 gives 255 ("ff") and 0.5 gives 127 ("7f").
    return QStringLiteral("%1").arg(int(component * componentScale), 2, 16, QLatin1Char('0'));
}

} // namespace

LampSwatch LampSwatch::of(const LampDescriptionCuts& cuts) {
    // Each value is scaled to 0 to 1 by its bridge range; for example, hue 32760 gives 0.5 and
    // brightness 255 gives 1.
    const Color color = Color::calibratedHSB(decimalValue(cuts.hue) / bridgeHueRange,
                                             decimalValue(cuts.saturation) / bridgeComponentRange,
                                             decimalValue(cuts.brightness) / bridgeComponentRange);
    LampSwatch swatch;
    swatch.title = QStringLiteral("#%1%2%3").arg(twoHexDigits(color.red()), twoHexDigits(color.green()),
                                                 twoHexDigits(color.blue()));
    swatch.image = QPixmap(15, 15);
    swatch.image.fill(toQColor(color));
    return swatch;
}
