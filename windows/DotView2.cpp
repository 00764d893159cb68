#include "windows/DotView2.h"

#include "model/ColorTemperature.h"
#include "platform/Screen.h"
#include "windows/ColorPicker.h"

DotView2::DotView2(QWidget* parent) : ChartView(QStringLiteral("color-ct.tiff"), parent) {
    // Every paint covers the area it is given, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

DotView2* DotView2::initWithFrame(const QRect&, QWidget* parent) {
    return new DotView2(parent);
}

std::optional<Color> DotView2::sampleAt(const QPoint& point) const {
    return ColorPicker::colorOfPixel(Screen::capturePixel(point));
}

long DotView2::miredsAt(const QPointF& position, const Color&) const {
    return ColorTemperature::miredsAcrossChart(position.x() / width());
}
