/*
 * Draws a swatch, framed or not, and routes clicks to the shared panel through activate. The panel
 * calls setColor and then performAction for each new colour. isActive asks the panel whether this
 * is its current well.
 */
#include "platform/ColorWell.h"

#include "platform/ColorPanel.h"
#include "platform/QColorConversion.h"

#include <QPainter>

ColorWell::ColorWell(const QRect& frame, QWidget* parent) : QAbstractButton(parent) {
    setGeometry(frame);
    connect(this, &QAbstractButton::clicked, this, &ColorWell::activate);
}

void ColorWell::setColor(const Color& color) {
    m_color = color;
    update();
}

void ColorWell::setBordered(bool bordered) {
    m_bordered = bordered;
    update();
}

void ColorWell::performAction() {
    if (m_action)
        m_action(this);
}

void ColorWell::activate() {
    ColorPanel::sharedColorPanel().attach(this);
}

bool ColorWell::isActive() const {
    return ColorPanel::sharedColorPanel().well() == this;
}

QSize ColorWell::sizeHint() const {
    return {44, 23};
}

void ColorWell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect swatch = rect();
    if (m_bordered) {
        // The panel's well is outlined in the highlight colour, so one sees where colours go.
        painter.setPen(palette().color(isActive() ? QPalette::Highlight : QPalette::Mid));
        painter.drawRect(swatch.adjusted(0, 0, -1, -1));
        // The fill sits 3 pixels inside the frame, so a 44 by 23 well shows a 38 by 17 swatch.
        swatch.adjust(3, 3, -3, -3);
    }
    painter.fillRect(swatch, toQColor(m_color));
}
