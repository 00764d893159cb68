/*
 * Provides scheduled timers on top of QTimer, blocks run after a delay, and a clock that scales
 * every wait. scheduledTimer puts each timer in a static list of shared pointers, which keeps it
 * alive until invalidate takes it out. A QTimer timeout reaches tick. For a default-mode timer,
 * tick only marks the tick as held while any menu is open. When the last nested menu closes,
 * MenuTracking::end queues menuTrackingEnded, which fires each held, still-valid timer once.
 * Clock::milliseconds divides every wait by the speed factor.
 */
#include "platform/Timer.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The run loop's references: a valid timer stays alive even when nobody else holds it.
std::vector<std::shared_ptr<Timer>>& scheduledTimers() {
    static std::vector<std::shared_ptr<Timer>> timers;
    return timers;
}

double initialSpeedFactor() {
    bool ok = false;
    const double factor = qEnvironmentVariable("LUMETTA_CLOCK_SPEED").toDouble(&ok);
    // A value that does not parse, or is zero or negative, falls back to 1.0. A value of 4 makes
    // every wait four times shorter.
    return ok && factor > 0 ? factor : 1.0;
}

double& speed() {
    static double factor = initialSpeedFactor();
    return factor;
}

int& openMenus() {
    static int count = 0;
    return count;
}

} // namespace

std::shared_ptr<Timer> Timer::scheduledTimer(double seconds, bool repeats, RunLoopMode mode, const QObject* context,
                                             std::function<void()> fire) {
    // The constructor is private, so the shared pointer is built from new. That ownership is also
    // what makes the later shared_from_this calls work.
    std::shared_ptr<Timer> timer(new Timer(seconds, repeats, mode, std::move(fire)));
    scheduledTimers().push_back(timer);
    if (context)
        connect(context, &QObject::destroyed, timer.get(), [raw = timer.get()] { raw->invalidate(); });
    timer->m_timer.start();
    return timer;
}

Timer::Timer(double seconds, bool repeats, RunLoopMode mode, std::function<void()> fire)
    : m_seconds(seconds), m_repeats(repeats), m_mode(mode), m_fire(std::move(fire)) {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setSingleShot(!repeats);
    // At speed 1, 0.25 s gives 250 ms; at speed 4 it gives lround(62.5), which is 63. The floor of
    // 0.0001 s rounds to 0 ms, so a zero wait fires on the next pass of the event loop.
    m_timer.setInterval(Clock::milliseconds(std::max(seconds, 0.0001)));
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
}

Timer::~Timer() = default;

void Timer::invalidate() {
    if (!m_valid)
        return;
    m_valid = false;
    // Clearing the held flag stops a menu closing later from firing an ended timer.
    m_heldByMenu = false;
    m_timer.stop();
    auto& timers = scheduledTimers();
    // Keep this object alive until the current call returns: the run loop may hold the last reference.
    auto self = shared_from_this();
    timers.erase(std::remove(timers.begin(), timers.end(), self), timers.end());
    // The queued empty lambda holds `self`, so the last reference is released from the event loop,
    // after the caller (possibly this timer's own fire) has unwound.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [self] {}, Qt::QueuedConnection);
}

void Timer::tick() {
    if (m_mode == RunLoopMode::Default && MenuTracking::active()) {
        // A repeating timer keeps ticking while it is held, but all of those ticks together
        // produce a single fire once the menu closes.
        m_heldByMenu = true;
        return;
    }
    fire();
}

void Timer::fire() {
    // This keeps the timer alive through m_fire, even after invalidate has removed the list's
    // reference.
    auto self = shared_from_this();
    m_heldByMenu = false;
    // A one-shot timer is already invalid when its callback runs.
    if (!m_repeats)
        invalidate();
    if (m_fire)
        m_fire();
}

void Timer::fireTicksHeldByMenu() {
    // The list is copied, because a fired callback may invalidate timers and erase them from the
    // list during the loop.
    const auto timers = scheduledTimers();
    for (const auto& timer : timers) {
        // The menu state is checked per timer, because a callback may open a new menu.
        if (timer->m_heldByMenu && timer->m_valid && !MenuTracking::active())
            timer->fire();
    }
}

void dispatchAfter(double seconds, const QObject* context, std::function<void()> block) {
    QTimer::singleShot(Clock::milliseconds(seconds), Qt::PreciseTimer, context, std::move(block));
}

void dispatchAfter(double seconds, std::function<void()> block) {
    dispatchAfter(seconds, QCoreApplication::instance(), std::move(block));
}

namespace Clock {

void setSpeedFactor(double factor) {
    speed() = factor > 0 ? factor : 1.0;
}

double speedFactor() {
    return speed();
}

int milliseconds(double seconds) {
    // Negative waits count as zero. For example, 1.5 s gives 1500 ms at speed 1 and 150 ms at
    // speed 10.
    return static_cast<int>(std::lround(std::max(seconds, 0.0) * 1000.0 / speed()));
}

} // namespace Clock

void menuTrackingEnded() {
    Timer::fireTicksHeldByMenu();
}

namespace MenuTracking {

void begin() {
    ++openMenus();
}

void end() {
    // An unmatched end is ignored, so the count never drops below zero.
    if (openMenus() == 0)
        return;
    if (--openMenus() == 0) {
        // After the menu's own closing work, as a run loop leaving tracking mode would.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { menuTrackingEnded(); }, Qt::QueuedConnection);
    }
}

bool active() {
    return openMenus() > 0;
}

} // namespace MenuTracking
