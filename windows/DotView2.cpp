#include "windows/DotView2.h"

#include "platform/Images.h"

#include <QPixmap>

DotView2::DotView2(QWidget* parent) : QWidget(parent) {}

DotView2* DotView2::initWithFrame(const QRect&, QWidget* parent) {
    auto* view = new DotView2(parent);
    const QPixmap chart = Images::image(QStringLiteral("color-ct.tiff"));
    view->setGeometry(QRect(QPoint(0, 0), chart.isNull() ? QSize() : chart.deviceIndependentSize().toSize()));
    return view;
}
