#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

// Which waits a timer honours. Default-mode timers hold still while one of our
// menus is open (a tick that falls due then fires once the menu closes);
// common-mode timers keep running.
enum class RunLoopMode { Default, Common };

// A scheduled timer. The run loop keeps it alive while it is valid, so a caller
// may drop its reference and the timer still fires; invalidate() ends it, and so
// does the end of its context object: a window's or controller's timer never
// fires into an owner that is gone. A null context leaves the timer to the run loop.
class Timer : public QObject, public std::enable_shared_from_this<Timer> {
    Q_OBJECT
public:
    static std::shared_ptr<Timer> scheduledTimer(double seconds, bool repeats, RunLoopMode mode, const QObject* context,
                                                 std::function<void()> fire);
    ~Timer() override;

    void invalidate();
    bool isValid() const { return m_valid; }
    double timeInterval() const { return m_seconds; }
    RunLoopMode mode() const { return m_mode; }

private:
    Timer(double seconds, bool repeats, RunLoopMode mode, std::function<void()> fire);
    void tick();
    void fire();
    static void fireTicksHeldByMenu();

    double m_seconds;
    bool m_repeats;
    RunLoopMode m_mode;
    std::function<void()> m_fire;
    QTimer m_timer;
    bool m_valid = true;
    bool m_heldByMenu = false;

    friend void menuTrackingEnded();
};

// Runs block once after `seconds` on the GUI thread, unless `context` is gone by
// then; menus never hold it back.
void dispatchAfter(double seconds, const QObject* context, std::function<void()> block);
// For model objects, which keep themselves alive through what the block captures.
void dispatchAfter(double seconds, std::function<void()> block);

// The layer's clock. Tests speed every wait up (timers, delayed blocks, socket
// time-outs) with one factor; LUMETTA_CLOCK_SPEED sets it from the environment.
namespace Clock {
void setSpeedFactor(double factor);
double speedFactor();
int milliseconds(double seconds);
} // namespace Clock

// Set by the menu layer while one of our menus is open; nested menus count.
namespace MenuTracking {
void begin();
void end();
bool active();
} // namespace MenuTracking
