#pragma once

#include "windows/ChartView.h"

#include <QRect>

// The colour-temperature chart: a click colours the target lamps with the white clicked. Colour
// lamps take it as hue, saturation and brightness like any other colour; white lamps take the
// colour temperature of the place clicked, from warm at the left edge to cool at the right.
class DotView2 : public ChartView {
    Q_OBJECT
public:
    // The frame passed is not used: the view takes the size of its chart image, at (0, 0).
    static DotView2* initWithFrame(const QRect& frame, QWidget* parent = nullptr);

protected:
    std::optional<Color> sampleAt(const QPoint& point) const override;
    long miredsAt(const QPointF& position, const Color& sample) const override;

private:
    explicit DotView2(QWidget* parent);
};
