#pragma once

#include "platform/Color.h"

#include <QByteArray>
#include <QPoint>

#include <optional>

// The colour the screen shows under a point.
class ColorPicker {
public:
    // The pixel at `point` (global coordinates) as a device RGB colour; nothing where the screen
    // cannot be read there.
    static std::optional<Color> colorAtLocation(const QPoint& point);

    // A captured pixel's bytes (blue, green, red, then alpha, which plays no part) as a device RGB
    // colour, each component its byte divided by 255; nothing for fewer than three bytes.
    static std::optional<Color> colorOfPixel(const QByteArray& pixel);
};
