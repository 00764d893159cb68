/*
 * Wraps one Qt colour dialog as a process-wide panel that sends each colour change to the single
 * attached well and then runs that well's action. attach releases the previous well before it
 * seeds the dialog with the new well's colour. m_settingColor keeps that seeding from being
 * reported back.
 */
#include "platform/ColorPanel.h"

#include "platform/ColorWell.h"
#include "platform/QColorConversion.h"

#include <QColorDialog>

ColorPanel& ColorPanel::sharedColorPanel() {
    static ColorPanel* panel = new ColorPanel;
    return *panel;
}

ColorPanel::ColorPanel() : m_dialog(new QColorDialog) {
    // Qt's own dialog reports every change as it happens; a desktop's native one may not.
    m_dialog->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
    m_dialog->setModal(false);
    connect(m_dialog, &QColorDialog::currentColorChanged, this, &ColorPanel::colorChanged);
}

Color ColorPanel::color() const {
    return colorFromQColor(m_dialog->currentColor());
}

bool ColorPanel::isVisible() const {
    return m_dialog->isVisible();
}

void ColorPanel::attach(ColorWell* well) {
    if (well == m_well)
        return;
    release();
    m_well = well;
    // A well with no parent belongs to the panel from here on, and release deletes it.
    m_ownsWell = !well->parentWidget();
    well->update();
    m_settingColor = true;
    m_dialog->setCurrentColor(toQColor(well->color()));
    m_settingColor = false;
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

void ColorPanel::release() {
    // Later, since the released well may be running its own action right now.
    if (m_well && m_ownsWell && !m_well->parentWidget())
        m_well->deleteLater();
    else if (m_well)
        m_well->update();
    m_well = nullptr;
    m_ownsWell = false;
}

void ColorPanel::colorChanged(const QColor& color) {
    if (m_settingColor || !m_well)
        return;
    // The guarded pointer turns null if setColor destroys the well, so the action runs only on a
    // living well.
    QPointer<ColorWell> well = m_well;
    well->setColor(colorFromQColor(color));
    if (well)
        well->performAction();
}
