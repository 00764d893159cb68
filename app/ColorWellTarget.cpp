/*
 * Turns a colour well's tag and tool tip into the lamps it acts on.
 */
#include "app/ColorWellTarget.h"

#include "platform/ColorWell.h"

LampTarget colorWellTarget(const ColorWell& well) {
    if (well.tag() == GroupColorWellTag)
        return LampTarget::group(well.toolTip());
    return LampTarget::allOrLampIndex(well.toolTip());
}
