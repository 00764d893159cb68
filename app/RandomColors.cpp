/*
 * The random colour mode's work: calibrated RGB colours drawn from rand() and written lamp by lamp
 * once a read of the stored bridge answers.
 */
#include "app/RandomColors.h"

#include "bridge/RZHue.h"
#include "bridge/RZHueLight.h"
#include "model/LampColorWrite.h"
#include "model/StoredBridge.h"
#include "platform/Color.h"

#include <cstdlib>

namespace {

// 0 to 254 of 255; drawn red, green, blue in that order.
Color randomColor() {
    const int red = std::rand() % 255;
    const int green = std::rand() % 255;
    const int blue = std::rand() % 255;
    // Dividing by 255 keeps each component below 1. A draw of 254 gives about 0.996, so full
    // intensity never comes up.
    return Color::calibratedRGB(red / 255.0, green / 255.0, blue / 255.0, 1.0);
}

} // namespace

void colorLampsAtRandom() {
    const auto hue = storedBridge();
    // A null read, meaning a bridge that did not answer, is skipped. The two completions act on
    // their own, and neither waits for the other.
    hue->readWithCompletion([](const std::shared_ptr<RZHue>& read, auto) {
        if (read)
            read->allLightsOn();
    });
    hue->readWithCompletion([](const std::shared_ptr<RZHue>& read, auto) {
        if (!read)
            return;
        for (const auto& lamp : read->lights())
            writeLampColor(*lamp, colorWrite(randomColor()));
    });
}
