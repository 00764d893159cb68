#include "platform/WindowPlacement.h"

#include <QCoreApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>

void keepWindowOnScreen(QWidget* window) {
    if (!window || !window->isVisible())
        return;
    // The window takes the size its contents ask for now, not when its layouts next run: a change
    // inside a box travels up one layout at a time.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (QLayout* layout = window->layout())
        layout->activate();
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    if (QPoint(x, y) != frame.topLeft())
        window->move(x, y);
}
