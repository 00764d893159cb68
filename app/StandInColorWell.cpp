#include "app/StandInColorWell.h"

#include "platform/ControlTag.h"

ColorWell* openStandInColorWell(const QWidget* button, ColorWell::Action action) {
    auto* well = new ColorWell(button ? button->geometry() : QRect());
    well->setColor(Color::calibratedRGB(0, 0, 1));
    well->setBordered(true);
    well->setAction(std::move(action));
    well->setToolTip(button ? button->toolTip() : QString());
    well->activate();
    well->setTag(controlTag(button));
    return well;
}
