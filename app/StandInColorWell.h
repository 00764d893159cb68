#pragma once

#include "platform/ColorWell.h"

// Opens the shared colour panel for a "Use Color Well" button: a new well in no view takes the
// button's frame (a zero frame without button), tool tip and tag, starts pure blue and becomes the
// one well the panel reports to, which releases the well before it. The panel keeps the new well
// until another takes its place; it is never shown.
ColorWell* openStandInColorWell(const QWidget* button, ColorWell::Action action);
