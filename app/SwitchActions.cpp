// Switching and brightness from the menu: lamps, groups and all lamps.
#include "app/RZLumettaAppDelegate.h"

#include "app/LampWrites.h"
#include "bridge/RZHue.h"
#include "model/BridgeOperation.h"
#include "platform/Menu.h"
#include "platform/MenuItem.h"

#include <QSlider>

namespace {

// Taken when the action runs, so a slider dragged on while the read is out does not change it.
LampWork writeSliderBrightness(const QSlider& slider) {
    return writeBrightness(bridgeRound(double(slider.value())));
}

} // namespace

void RZLumettaAppDelegate::sliderDidMove(QSlider* sender) {
    if (sender)
        actOnTarget(LampTarget::lampIndexText(sender->toolTip()), GroupReads::OneRead, writeSliderBrightness(*sender),
                    this);
}

void RZLumettaAppDelegate::sliderDidMoveAll(QSlider* sender) {
    if (sender)
        actOnTarget(LampTarget::all(), GroupReads::OneRead, writeSliderBrightness(*sender), this);
}

void RZLumettaAppDelegate::sliderDidMoveGroup(QSlider* sender) {
    if (sender)
        actOnTarget(LampTarget::group(sender->toolTip()), GroupReads::PerMember, writeSliderBrightness(*sender), this);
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
