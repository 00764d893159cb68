#include "windows/DotView.h"

#include "platform/Images.h"

#include <QPixmap>

DotView::DotView(QWidget* parent) : QWidget(parent) {}

DotView* DotView::initWithFrame(const QRect&, QWidget* parent) {
    auto* view = new DotView(parent);
    const QPixmap chart = Images::image(QStringLiteral("color-hs.tiff"));
    view->setGeometry(QRect(QPoint(0, 0), chart.isNull() ? QSize() : chart.deviceIndependentSize().toSize()));
    return view;
}
