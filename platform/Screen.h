#pragma once

#include <QByteArray>
#include <QPoint>

#include <functional>
#include <optional>

// The pointer, the keyboard's modifier keys and the pixels on the screen, as the desktop gives
// them now. Coordinates are global: the virtual desktop's, origin at the top left of the main
// display, y growing downwards.
class Screen {
public:
    // Modifier flags of the current input state.
    static constexpr quint64 ShiftKeyMask = 0x20000;
    static constexpr quint64 ControlKeyMask = 0x40000;
    static constexpr quint64 AlternateKeyMask = 0x80000; // Option, that is Alt
    static constexpr quint64 CommandKeyMask = 0x100000;  // the Meta ("Super") key

    static QPoint pointerLocation();
    static quint64 modifierFlags();

    // The pixel at `point` as the screen shows it, as the four bytes of a 32-bit pixel with alpha
    // first in little-endian order: blue, green, red, alpha. Empty where the desktop does not let
    // the screen be read (Wayland without X11) or no screen shows the point.
    static QByteArray capturePixel(const QPoint& point);

    // Stand-ins for tests, where no one moves a pointer or holds a key: while set, each answers in
    // place of the desktop. std::nullopt or an empty function restores the desktop's answer.
    static void setPointerLocationForTests(std::optional<QPoint> location);
    static void setModifierFlagsForTests(std::optional<quint64> flags);
    static void setCaptureForTests(std::function<QByteArray(const QPoint&)> capture);
};
