/*
 * Wraps each write as a LampWork that captures its value by copy and applies it to any lamp it is
 * handed.
 */
#include "app/LampWrites.h"

#include "bridge/RZHueLight.h"

LampWork writeColor(const ColorWrite& color) {
    return [color](const std::shared_ptr<RZHueLight>& lamp) { writeLampColor(*lamp, color); };
}

LampWork writeBrightness(long brightness) {
    return [brightness](const std::shared_ptr<RZHueLight>& lamp) { writeLampBrightness(*lamp, brightness); };
}

LampWork writeOnState(bool on) {
    return [on](const std::shared_ptr<RZHueLight>& lamp) {
        lamp->setOn(on);
        lamp->write();
    };
}

LampWork writeReversedOnState() {
    return [](const std::shared_ptr<RZHueLight>& lamp) {
        // Reads the lamp's own on state at the moment the work runs.
        lamp->setOn(!lamp->on());
        lamp->write();
    };
}
