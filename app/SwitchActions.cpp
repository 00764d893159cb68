// Switching and brightness from the menu: lamps, groups and all lamps.
#include "app/RZLumettaAppDelegate.h"

#include "app/LampWrites.h"
#include "bridge/RZHue.h"
#include "model/BridgeOperation.h"
#include "model/NewestOnly.h"
#include "platform/Menu.h"
#include "platform/MenuItem.h"

#include <QSlider>

namespace {

// The value is taken when the action runs, so a slider dragged on while the read is out does not
// change it; while a value is on its way, only the newest one after it waits to be sent.
void sendSliderBrightness(QSlider& slider, const LampTarget& target, GroupReads reads, const QObject* context) {
    const LampWork work = writeBrightness(bridgeRound(double(slider.value())));
    NewestOnly::of(slider, context)->send([target, reads, work, context] {
        actOnTarget(target, reads, work, context);
    });
}

} // namespace

void RZLumettaAppDelegate::sliderDidMove(QSlider* sender) {
    if (sender)
        sendSliderBrightness(*sender, LampTarget::lampIndexText(sender->toolTip()), GroupReads::OneRead, this);
}

void RZLumettaAppDelegate::sliderDidMoveAll(QSlider* sender) {
    if (sender)
        sendSliderBrightness(*sender, LampTarget::all(), GroupReads::OneRead, this);
}

void RZLumettaAppDelegate::sliderDidMoveGroup(QSlider* sender) {
    if (sender)
        sendSliderBrightness(*sender, LampTarget::group(sender->toolTip()), GroupReads::PerMember, this);
}

void RZLumettaAppDelegate::groupOn(MenuItem* sender) {
    if (sender)
        actOnTarget(LampTarget::group(sender->toolTip()), GroupReads::PerMember, writeOnState(true), this);
}

void RZLumettaAppDelegate::groupOff(MenuItem* sender) {
    if (sender)
        actOnTarget(LampTarget::group(sender->toolTip()), GroupReads::PerMember, writeOnState(false), this);
}

void RZLumettaAppDelegate::turnoff(MenuItem* sender) {
    if (sender)
        actOnTarget(LampTarget::lampIndexText(sender->toolTip()), GroupReads::OneRead, writeReversedOnState(), this);
}

void RZLumettaAppDelegate::allOn() {
    runBridgeOperation([](const std::shared_ptr<RZHue>& hue) { hue->allLightsOn(); }, this);
}

void RZLumettaAppDelegate::allOff() {
    endModesQuietly();
    runBridgeOperation([](const std::shared_ptr<RZHue>& hue) { hue->allLightsOff(); }, this);
}
