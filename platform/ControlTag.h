#pragma once

#include <QtGlobal>

class QObject;

// The whole number a control carries beside its tool tip, as the platform's controls do: the
// menu gives a check box its lamp index and a colour-well button its kind, and the actions read
// them back from the sender. A control that was given none carries 0.
qint64 controlTag(const QObject* control);
void setControlTag(QObject* control, qint64 tag);
