/*
 * Draws a colour chart centred in the widget with a marker image at the last click, and turns each
 * left or right button press and release into one pick. A pick moves the marker, samples the
 * screen colour under the pointer, and hands a write of that colour and a colour temperature to
 * the NewestOnly queue. The queued work holds only the shared Targets object and plain values,
 * never the view itself.
 */
#include "windows/ChartView.h"

#include "model/ColorTemperature.h"
#include "model/LampColorWrite.h"
#include "model/LampTarget.h"
#include "model/LampTargetOperation.h"
#include "model/NewestOnly.h"
#include "platform/Images.h"
#include "platform/Screen.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Drawn at the last click point.
const QString markerImageName = QStringLiteral("color-picker@2x.png");

} // namespace

ChartView::ChartView(const QString& chartName, QWidget* parent)
    : QWidget(parent), m_chartName(chartName), m_sends(NewestOnly::make()) {
    const QPixmap chart = Images::image(m_chartName);
    if (!chart.isNull())
        m_chartSize = chart.deviceIndependentSize().toSize();
    setGeometry(QRect(QPoint(0, 0), m_chartSize));
}

QRectF ChartView::markerRect() const {
    const QPixmap marker = Images::image(markerImageName);
    if (marker.isNull())
        return {};
    // The marker is drawn at two thirds of its point size.
    const QSizeF size = marker.deviceIndependentSize() / 1.5;
    // With the default radius 5 the inset is 5 + 5/15, about 5.33, so the default centre (10, 10)
    // puts the lower-left corner near (4.67, 4.67).
    const double inset = m_radius + m_radius / 15;
    const QPointF lowerLeft(m_center.x() - inset, m_center.y() - inset);
    // The lower-left corner counts from the bottom; Qt places rectangles by their top left.
    return QRectF(QPointF(lowerLeft.x(), height() - lowerLeft.y() - size.height()), size);
}

void ChartView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    const QPixmap chart = Images::image(m_chartName);
    if (!chart.isNull()) {
        const QSizeF size = chart.deviceIndependentSize();
        // The chart is centred, so when a layout makes the view larger than the image the margins
        // split evenly.
        painter.drawPixmap(QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size), chart,
                           QRectF(chart.rect()));
    }
    const QPixmap marker = Images::image(markerImageName);
    if (!marker.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(markerRect(), marker, QRectF(marker.rect()));
    }
}

void ChartView::mousePressEvent(QMouseEvent* event) {
    // Buttons other than left and right go to QWidget's default handling.
    if (event->button() == Qt::LeftButton)
        mouseDown(*event);
    else if (event->button() == Qt::RightButton)
        rightMouseDown(*event);
    else
        QWidget::mousePressEvent(event);
}

void ChartView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        mouseUp(*event);
    else if (event->button() == Qt::RightButton)
        rightMouseUp(*event);
    else
        QWidget::mouseReleaseEvent(event);
}

// Press and release both pick, so a single click writes twice.
void ChartView::mouseDown(const QMouseEvent& event) {
    pickAndWrite(event);
}

void ChartView::mouseUp(const QMouseEvent& event) {
    pickAndWrite(event);
}

void ChartView::rightMouseDown(const QMouseEvent& event) {
    pickAndWrite(event);
}

void ChartView::rightMouseUp(const QMouseEvent& event) {
    pickAndWrite(event);
}

void ChartView::pickAndWrite(const QMouseEvent& event) {
    // The event's place moves the marker; the colour comes from where the pointer is now.
    m_center = QPointF(event.position().x(), height() - event.position().y());
    update();
    // The sample comes from the global pointer position, not the event's; when the screen cannot
    // be read the marker still moves but nothing is sent.
    const std::optional<Color> sampled = sampleAt(Screen::pointerLocation());
    if (!sampled)
        return;
    // Colour and mireds are worked out now, so the queued closure carries only values.
    const ColorWrite color{bridgeColor(*sampled), miredsAt(event.position(), *sampled)};
    // The menu closes and drops its views at any moment; a click already made still colours its lamps.
    m_sends->send([targets = m_targets, color] {
        // The target is built from the shared texts only when actOnTarget runs the lambda, not at
        // click time.
        actOnTarget([targets] { return LampTarget::chartViewTarget(targets->string2, targets->string3); },
                    GroupReads::FirstReadThenMembersAlways,
                    [color](const std::shared_ptr<RZHueLight>& lamp) { writeLampColor(*lamp, color); });
    });
}

// The base ignores the click position; an override may use it.
long ChartView::miredsAt(const QPointF&, const Color& sample) const {
    return ColorTemperature::miredsOf(sample);
}
