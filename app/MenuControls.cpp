#include "app/MenuControls.h"

#include "platform/PlainToolTip.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int brightnessMaximum = 255;
constexpr int tickMarks = 34;

// A slider in a menu changes its lamps only when dragged or clicked: the wheel scrolls the menu
// instead, and the keys move through the entries.
class MenuSlider : public QSlider {
    Q_OBJECT
public:
    MenuSlider() : QSlider(Qt::Horizontal) { setFocusPolicy(Qt::NoFocus); }

protected:
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

} // namespace

QPushButton* MenuControls::pushButton(const QString& title, QSize size) {
    auto* button = new QPushButton(title);
    button->setFixedSize(size);
    showToolTipAsPlainText(button);
    return button;
}

QSlider* MenuControls::brightnessSlider(QSize size, double value) {
    auto* slider = new MenuSlider;
    slider->setRange(0, brightnessMaximum);
    slider->setValue(value > 0 ? int(std::lround(std::min(value, double(brightnessMaximum)))) : 0);
    slider->setTickPosition(QSlider::TicksBelow);
    // Marks come at whole steps here; this step is the nearest to 34 marks from end to end.
    slider->setTickInterval(int(std::lround(double(brightnessMaximum) / (tickMarks - 1))));
    slider->setTracking(true);
    slider->setFixedSize(size);
    showToolTipAsPlainText(slider);
    return slider;
}

QLineEdit* MenuControls::textField(QSize size) {
    auto* field = new QLineEdit;
    field->setFixedSize(size);
    return field;
}

#include "MenuControls.moc"
