#pragma once

#include <QtGlobal>

class QWidget;

// The whole number a control stands for, as an interface file's control hands it to an action:
// a slider's or spin box's value, a text field's leading integer, a button's state (1 when
// checked); 0 for anything else.
qint64 controlIntegerValue(const QWidget* control);
