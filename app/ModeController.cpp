/*
 * Holds both modes' flags and timers, and turns the user's switches into timer starts and stops
 * with a delayed notification. Each tick calls the owner's action given at construction; the
 * owner's loop action comes back to loop() here.
 */
#include "app/ModeController.h"

#include "app/PresetGroupSnapshots.h"
#include "model/RZLumettaPresetStore.h"
#include "platform/Timer.h"
#include "platform/UserNotificationCenter.h"

#include <QDateTime>

namespace {
// Announcements show five seconds after the switch; the flags change at once.
constexpr qint64 announcementDelayMilliseconds = 5000;
}

ModeController::ModeController(const QObject* context, std::function<void()> loopTick, std::function<void()> randomTick)
    : m_context(context), m_loopTick(std::move(loopTick)), m_randomTick(std::move(randomTick)) {}

// The timers' context may outlive this object by a moment; no tick may come into it meanwhile.
ModeController::~ModeController() {
    // stop() invalidates each timer before dropping it, so no tick reaches the destroyed object's
    // actions.
    stop(m_looptimer);
    stop(m_timer);
}

void ModeController::startloop() {
    stop(m_looptimer);
    m_loopmode = true;
    loopPreset();
    announce(QStringLiteral("Loop Mode is Turned On"), QStringLiteral("Loop Mode On"));
}

void ModeController::stoploop() {
    m_loopmode = false;
    stop(m_looptimer);
    announce(QStringLiteral("Loop Mode is Turned Off"), QStringLiteral("Loop Mode Off"));
}

// Random switches the loop off, but starting the loop leaves random as it is.
void ModeController::randomize() {
    m_loopmode = false;
    stop(m_looptimer);
    m_randomizing = true;
    announce(QStringLiteral("Random is Turned On"), QStringLiteral("Random Mode On"));
    stop(m_timer);
    // The old timer is stopped first, so switching random on again still gives one tick every 10
    // seconds.
    m_timer = startTimer(m_randomTick);
}

void ModeController::randomizestop() {
    m_randomizing = false;
    stop(m_timer);
    announce(QStringLiteral("Random is Turned Off"), QStringLiteral("Random Mode Off"));
}

void ModeController::loopPreset() {
    // Each start counts from the first preset; with no presets no timer starts, while a flag set
    // by startloop stays true.
    m_counter = 0;
    if (!RZLumettaPresetStore::sharedStore()->allPresets().isEmpty())
        m_looptimer = startTimer(m_loopTick);
}

void ModeController::loop() {
    const auto& presets = RZLumettaPresetStore::sharedStore()->allPresets();
    if (presets.isEmpty()) {
        stop(m_looptimer);
        return;
    }
    // Presets removed since the last tick can leave the position past the end.
    if (m_counter >= presets.size())
        m_counter = 0;
    // Example: with three presets the counter goes 0, 1, 2; on the next tick 3 >= 3 sets it back
    // to 0.
    writePresetToBridge(*presets.at(qsizetype(m_counter)));
    ++m_counter;
}

void ModeController::endQuietly() {
    m_loopmode = false;
    stop(m_looptimer);
    endRandomQuietly();
}

void ModeController::endRandomQuietly() {
    m_randomizing = false;
    stop(m_timer);
}

// Repeats every tickSeconds (10 s), in the default run-loop mode, tied to m_context.
std::shared_ptr<Timer> ModeController::startTimer(const std::function<void()>& tick) const {
    return Timer::scheduledTimer(tickSeconds, true, RunLoopMode::Default, m_context, tick);
}

// A null timer is only reset; afterwards the pointer is always empty.
void ModeController::stop(std::shared_ptr<Timer>& timer) {
    if (timer)
        timer->invalidate();
    timer.reset();
}

void ModeController::announce(const QString& title, const QString& text) {
    UserNotificationCenter::defaultUserNotificationCenter().scheduleNotification(
        UserNotification{title, text, QDateTime::currentDateTimeUtc().addMSecs(announcementDelayMilliseconds),
                         UserNotification::defaultSoundName()});
}
