#pragma once

#include "windows/ChartView.h"

#include <QRect>

// The hue/saturation chart: a click colours the target lamps with the colour clicked.
class DotView : public ChartView {
    Q_OBJECT
public:
    // The frame passed is not used: the view takes the size of its chart image, at (0, 0).
    static DotView* initWithFrame(const QRect& frame, QWidget* parent = nullptr);

protected:
    std::optional<Color> sampleAt(const QPoint& point) const override;

private:
    explicit DotView(QWidget* parent);
};
