// Lamps off while the computer sleeps and on again when it wakes, when the option is on.
#include "app/RZLumettaAppDelegate.h"

#include "bridge/RZHue.h"
#include "model/BridgeOperation.h"
#include "model/SettingsKeys.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"

namespace {

// The network usually comes back some seconds after the wake: the read is tried again this often
// until the bridge answers, and no later than this after the wake.
constexpr double wakeRetrySeconds = 2;
constexpr double wakeRetryLimitSeconds = 30;

// The option counts only as the text "1": a Boolean that is on reads so, and so does the text "1".
bool sleepOptionOn() {
    return UserDefaults::standardUserDefaults().stringForKey(LumettaSleepMode) == QLatin1String("1");
}

} // namespace

// A read under way when the retries run out still switches the lamps on; the next sleep or wake
// ends the round altogether.
struct RZLumettaAppDelegate::WakeRound {
    bool retriesOver = false;
    bool ended = false;
};

void RZLumettaAppDelegate::fileNotifications() {
    auto& workspace = Workspace::shared();
    connect(&workspace, &Workspace::willSleep, this, &RZLumettaAppDelegate::receiveSleepNote);
    connect(&workspace, &Workspace::didWake, this, &RZLumettaAppDelegate::receiveWakeNote);
    if (sleepOptionOn())
        workspace.holdSleepDelay();
}

// Nobody waits for the answer: a bridge that cannot be read gets nothing written. The machine
// waits while the sleep delay is held, so the switch-off writes get out first; the delay is let go
// whatever the read gave.
void RZLumettaAppDelegate::receiveSleepNote() {
    endModesQuietly();
    endWakeRound();
    if (!sleepOptionOn())
        return Workspace::shared().releaseSleepDelayWhenSent();
    readStoredBridge([](const std::shared_ptr<RZHue>& hue) {
        if (holdsLamps(hue))
            hue->allLightsOff();
        Workspace::shared().releaseSleepDelayWhenSent();
    });
}

void RZLumettaAppDelegate::receiveWakeNote() {
    endModesQuietly();
    endWakeRound();
    if (!sleepOptionOn())
        return;
    m_wakeRound = std::make_shared<WakeRound>();
    dispatchAfter(wakeRetryLimitSeconds, this, [round = m_wakeRound] { round->retriesOver = true; });
    switchOnAfterWake(m_wakeRound);
    Workspace::shared().holdSleepDelay();
}

void RZLumettaAppDelegate::switchOnAfterWake(const std::shared_ptr<WakeRound>& round) {
    readStoredBridge(
        [this, round](const std::shared_ptr<RZHue>& hue) {
            if (round->ended)
                return;
            if (hue) {
                if (holdsLamps(hue))
                    hue->allLightsOn();
                return;
            }
            if (!round->retriesOver)
                dispatchAfter(wakeRetrySeconds, this, [this, round] {
                    if (!round->ended && !round->retriesOver)
                        switchOnAfterWake(round);
                });
        },
        this);
}

void RZLumettaAppDelegate::endWakeRound() {
    if (m_wakeRound)
        m_wakeRound->ended = true;
    m_wakeRound.reset();
}
