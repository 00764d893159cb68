// Colour entry from the menu: hexadecimal and RGB fields, their Apply buttons, the colour well.
#include "app/RZLumettaAppDelegate.h"

#include "app/ColorWellTarget.h"
#include "app/ControlIntegerValue.h"
#include "app/LampWrites.h"
#include "app/StandInColorWell.h"
#include "model/ColorText.h"
#include "model/NewestOnly.h"
#include "platform/Application.h"

#include <QLineEdit>

namespace {

// "All", the groups of the name or a lamp index, decided when the first read answers; each group
// member then costs a read of its own.
void applyTypedColor(const Color& color, const QWidget& applyButton, const QObject* context) {
    const QString target = applyButton.toolTip();
    actOnTarget([target] { return LampTarget::allGroupOrLampIndex(target); }, GroupReads::FirstReadThenMembersIfLamps,
                writeColor(colorWrite(color)), context);
}

} // namespace

// Every field shares one text per kind, so an "Apply" uses whatever was typed last in any menu.
void RZLumettaAppDelegate::controlTextDidChange(QLineEdit* field) {
    // Keeps the fields inside the menu receiving the typing.
    Application::shared().activateIgnoringOtherApps(true);
    if (!field)
        return;
    const QString channel = field->toolTip();
    QString& text = channel == u"1"   ? m_colorStringR
                    : channel == u"2" ? m_colorStringG
                    : channel == u"3" ? m_colorStringB
                                      : m_colorString;
    text = field->text();
}

void RZLumettaAppDelegate::setcolor(QWidget* sender) {
    if (sender)
        applyTypedColor(colorFromHexText(m_colorString), *sender, this);
}

void RZLumettaAppDelegate::setcolor2(QWidget* sender) {
    if (sender)
        applyTypedColor(colorFromRGBTexts(m_colorStringR, m_colorStringG, m_colorStringB), *sender, this);
}

void RZLumettaAppDelegate::buttonClicked(QWidget* sender) {
    openStandInColorWell(sender, [delegate = QPointer(this)](ColorWell* well) {
        if (delegate)
            delegate->colorAction(well);
    });
}

void RZLumettaAppDelegate::colorAction(ColorWell* well) {
    if (!well)
        return;
    well->activate();
    // A drag in the panel passes tens of colours a second: while one is on its way, only the newest
    // waits, so the lamps keep the bridge's pace and end on the last colour.
    const LampTarget target = colorWellTarget(*well);
    const LampWork work = writeColor(colorWrite(well->color()));
    NewestOnly::of(*well, this)->send([target, work, context = QPointer<const QObject>(this)] {
        actOnTarget(target, GroupReads::PerMember, work, context);
    });
}

void RZLumettaAppDelegate::buttonPressed(QWidget* sender) {
    if (!sender)
        return;
    const ColorWrite color = colorWrite(colorFromHexText(sender->toolTip()));
    actOnTarget(LampTarget::lampIndex(controlIntegerValue(sender)), GroupReads::OneRead, writeColor(color), this);
}
