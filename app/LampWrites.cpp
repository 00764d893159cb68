#include "app/LampWrites.h"

#include "bridge/RZHueLight.h"

LampWork writeColor(const BridgeColor& values) {
    return [values](const std::shared_ptr<RZHueLight>& lamp) { writeBridgeColor(*lamp, values); };
}

LampWork writeBrightness(long brightness) {
    const float value = static_cast<float>(brightness);
    return [value](const std::shared_ptr<RZHueLight>& lamp) {
        lamp->setBrightness(double(value));
        lamp->write();
    };
}

LampWork writeOnState(bool on) {
    return [on](const std::shared_ptr<RZHueLight>& lamp) {
        lamp->setOn(on);
        lamp->write();
    };
}

LampWork writeReversedOnState() {
    return [](const std::shared_ptr<RZHueLight>& lamp) {
        lamp->setOn(!lamp->on());
        lamp->write();
    };
}
