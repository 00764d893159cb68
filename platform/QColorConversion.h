#pragma once

#include "platform/Color.h"

#include <QColor>

// The colour panel's colours, read as calibrated RGB whatever QColor's own colour model; an invalid
// QColor gives opaque black.
Color colorFromQColor(const QColor& color);
// The nearest QColor, 16 bits per component, for painting and for the colour panel.
QColor toQColor(const Color& color);
