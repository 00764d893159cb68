#pragma once

#include "app/ColorWellTags.h"
#include "model/LampTarget.h"

class ColorWell;

// A group's well: the groups of the tool tip's name, also when that is "All". Any other well: "All",
// otherwise the tool tip as a lamp index.
LampTarget colorWellTarget(const ColorWell& well);
