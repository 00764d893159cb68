#pragma once

#include <QPoint>
#include <QString>

class QLabel;
class QWidget;

// The characters a label shows: its text where the label takes it as plain text, else those of the
// document it makes of it.
QString shownText(const QLabel& label);

// The characters of the tool tip that shows when the pointer rests at `position` in `window`: the
// event goes to the widget there, as the window system's would, and the tip is hidden again. Empty
// when no tip shows.
QString toolTipShownAt(QWidget* window, const QPoint& position);
