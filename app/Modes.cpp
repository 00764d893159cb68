// The preset loop and the random colour mode.
#include "app/RZLumettaAppDelegate.h"

#include "platform/Timer.h"

// Both modes off without telling the user, as sleep, wake and the single-lamp window need.
void RZLumettaAppDelegate::endModesQuietly() {
    if (m_timer)
        m_timer->invalidate();
    m_loopmode = false;
    if (m_looptimer)
        m_looptimer->invalidate();
    m_randomizing = false;
}

void RZLumettaAppDelegate::startloop(MenuItem*) {}

void RZLumettaAppDelegate::stoploop() {}

void RZLumettaAppDelegate::randomize() {}

void RZLumettaAppDelegate::randomizestop() {}

void RZLumettaAppDelegate::loopPreset() {}

void RZLumettaAppDelegate::loop() {}

void RZLumettaAppDelegate::random() {}
