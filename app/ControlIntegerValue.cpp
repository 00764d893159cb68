/*
 * Checks the control's kind in turn (slider, spin box, text field, then button) and reads its
 * number. A null pointer fails every qobject_cast and so gives 0.
 */
#include "app/ControlIntegerValue.h"

#include "platform/LeadingInteger.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QLineEdit>
#include <QSpinBox>

qint64 controlIntegerValue(const QWidget* control) {
    if (const auto* slider = qobject_cast<const QAbstractSlider*>(control))
        return slider->value();
    if (const auto* spinBox = qobject_cast<const QSpinBox*>(control))
        return spinBox->value();
    if (const auto* field = qobject_cast<const QLineEdit*>(control))
        return leadingInteger(field->text());
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->isChecked() ? 1 : 0;
    return 0;
}
