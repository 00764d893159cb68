#include "windows/DotView.h"

#include "windows/ColorPicker.h"

DotView::DotView(QWidget* parent) : ChartView(QStringLiteral("color-hs.tiff"), parent) {
    // Reports entry, exit and movement over the chart; the view acts on none of them.
    setMouseTracking(true);
}

DotView* DotView::initWithFrame(const QRect&, QWidget* parent) {
    return new DotView(parent);
}

std::optional<Color> DotView::sampleAt(const QPoint& point) const {
    return ColorPicker::colorAtLocation(point);
}
