#include "platform/QColorConversion.h"

#include <cmath>

Color colorFromQColor(const QColor& color) {
    if (!color.isValid())
        return {};
    // From the 16-bit values: QColor's own F accessors give floats, which would move 0x33 / 255.
    const QRgba64 rgb = color.toRgb().rgba64();
    return Color::calibratedRGB(rgb.red() / 65535.0, rgb.green() / 65535.0, rgb.blue() / 65535.0,
                                rgb.alpha() / 65535.0);
}

QColor toQColor(const Color& color) {
    const auto sixteenBits = [](double component) { return quint16(std::lround(component * 65535)); };
    return QColor(QRgba64::fromRgba64(sixteenBits(color.red()), sixteenBits(color.green()), sixteenBits(color.blue()),
                                      sixteenBits(color.alpha())));
}
