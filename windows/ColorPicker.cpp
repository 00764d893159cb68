/*
 * Turns the screen pixel under a point into a device RGB colour.
 */
#include "windows/ColorPicker.h"

#include "platform/Screen.h"

std::optional<Color> ColorPicker::colorAtLocation(const QPoint& point) {
    return colorOfPixel(Screen::capturePixel(point));
}

std::optional<Color> ColorPicker::colorOfPixel(const QByteArray& pixel) {
    if (pixel.size() < 3)
        return std::nullopt;
    // The quint8 cast reads bytes above 127 as positive, so 0xFF gives 1.0 rather than a negative
    // value.
    const auto component = [&pixel](int byte) { return quint8(pixel.at(byte)) / 255.0; };
    return Color::deviceRGB(component(2), component(1), component(0));
}
