#pragma once

#include "windows/ChartView.h"

#include <QRect>

// The colour-temperature chart: a click colours the target lamps with the white clicked, sent as
// hue, saturation and brightness like any other colour (never as a colour temperature).
class DotView2 : public ChartView {
public:
    // The frame passed is not used: the view takes the size of its chart image, at (0, 0).
    static DotView2* initWithFrame(const QRect& frame, QWidget* parent = nullptr);

protected:
    std::optional<Color> sampleAt(const QPoint& point) const override;

private:
    explicit DotView2(QWidget* parent);
};
