// The preset loop and the random colour mode; ModeController keeps their state.
#include "app/RZLumettaAppDelegate.h"

#include "app/RandomColors.h"

// These methods forward to m_modes; loop and random are what its two timers call.
void RZLumettaAppDelegate::endModesQuietly() {
    m_modes.endQuietly();
}

void RZLumettaAppDelegate::startloop(MenuItem*) {
    m_modes.startloop();
}

void RZLumettaAppDelegate::stoploop() {
    m_modes.stoploop();
}

void RZLumettaAppDelegate::randomize() {
    m_modes.randomize();
}

void RZLumettaAppDelegate::randomizestop() {
    m_modes.randomizestop();
}

void RZLumettaAppDelegate::loopPreset() {
    m_modes.loopPreset();
}

void RZLumettaAppDelegate::loop() {
    m_modes.loop();
}

// The colours are chosen here; ModeController only holds the timer.
void RZLumettaAppDelegate::random() {
    colorLampsAtRandom();
}
