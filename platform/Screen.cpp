#include "platform/Screen.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

namespace {

struct StandIns {
    std::optional<QPoint> pointer;
    std::optional<quint64> flags;
    std::function<QByteArray(const QPoint&)> capture;
};

StandIns& standIns() {
    static StandIns current;
    return current;
}

} // namespace

QPoint Screen::pointerLocation() {
    if (standIns().pointer)
        return *standIns().pointer;
    return QCursor::pos();
}

quint64 Screen::modifierFlags() {
    if (standIns().flags)
        return *standIns().flags;
    const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
    // Shift and Control together give 0x20000 | 0x40000 = 0x60000.
    quint64 flags = 0;
    if (keys & Qt::ShiftModifier)
        flags |= ShiftKeyMask;
    if (keys & Qt::ControlModifier)
        flags |= ControlKeyMask;
    if (keys & Qt::AltModifier)
        flags |= AlternateKeyMask;
    if (keys & Qt::MetaModifier)
        flags |= CommandKeyMask;
    return flags;
}

QByteArray Screen::capturePixel(const QPoint& point) {
    if (standIns().capture)
        return standIns().capture(point);
    QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        return QByteArray();
    // Window 0 is the whole screen, addressed from the screen's own top left: Qt adds the screen's
    // place on the desktop itself.
    const QPoint onScreen = point - screen->geometry().topLeft();
    const QPixmap grabbed = screen->grabWindow(0, onScreen.x(), onScreen.y(), 1, 1);
    // A null or empty pixmap stands for a desktop that did not allow the grab.
    if (grabbed.isNull() || grabbed.width() < 1 || grabbed.height() < 1)
        return QByteArray();
    const QRgb pixel = grabbed.toImage().pixel(0, 0);
    // Blue first and alpha last, the byte order of the 32-bit pixel in little-endian memory.
    const char bytes[] = {char(qBlue(pixel)), char(qGreen(pixel)), char(qRed(pixel)), char(qAlpha(pixel))};
    return QByteArray(bytes, sizeof bytes);
}

void Screen::setPointerLocationForTests(std::optional<QPoint> location) {
    standIns().pointer = location;
}

void Screen::setModifierFlagsForTests(std::optional<quint64> flags) {
    standIns().flags = flags;
}

void Screen::setCaptureForTests(std::function<QByteArray(const QPoint&)> capture) {
    standIns().capture = std::move(capture);
}
