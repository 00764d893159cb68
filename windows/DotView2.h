#pragma once

#include "windows/ChartView.h"

#include <QBrush>
#include <QRect>

// The colour-temperature chart: a click colours the target lamps with the white clicked, sent as
// hue, saturation and brightness like any other colour (never as a colour temperature).
class DotView2 : public ChartView {
public:
    // The frame passed is not used: the view takes the size of its chart image, at (0, 0).
    static DotView2* initWithFrame(const QRect& frame, QWidget* parent = nullptr);

    // A pattern of the marker image, made at initialisation; nothing is drawn with it.
    const QBrush& color() const { return m_color; }

protected:
    std::optional<Color> sampleAt(const QPoint& point) const override;

private:
    explicit DotView2(QWidget* parent);

    QBrush m_color;
};
