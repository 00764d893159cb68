#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QObject;
class Timer;

// The preset loop and the random colour mode: their flags, their one timer each and the loop's
// position. Ticks wait while a menu is open (default-mode timers) and go to the actions given at
// construction, so the owner stays the timers' target; both timers end with `context`.
class ModeController {
public:
    ModeController(const QObject* context, std::function<void()> loopTick, std::function<void()> randomTick);
    ~ModeController();
    ModeController(const ModeController&) = delete;
    ModeController& operator=(const ModeController&) = delete;

    bool loopmode() const { return m_loopmode; }
    bool randomizing() const { return m_randomizing; }
    std::int64_t counter() const { return m_counter; }
    const std::shared_ptr<Timer>& looptimer() const { return m_looptimer; }
    const std::shared_ptr<Timer>& timer() const { return m_timer; }

    // The user's switches, each announced five seconds later.
    void startloop();
    void stoploop();
    void randomize();
    void randomizestop();

    // From the first preset again; without presets the loop stays on and never ticks.
    void loopPreset();
    // One step of the loop: the next preset in store order goes to the bridge.
    void loop();
    // Both modes off, nobody told.
    void endQuietly();
    // The random colour mode alone off, nobody told: its ticks would only fail while the bridge
    // gives no lamps, and start again unseen once it answers.
    void endRandomQuietly();

    static constexpr double tickSeconds = 10.0;

private:
    std::shared_ptr<Timer> startTimer(const std::function<void()>& tick) const;
    static void stop(std::shared_ptr<Timer>& timer);
    static void announce(const QString& title, const QString& text);

    const QObject* m_context;
    std::function<void()> m_loopTick;
    std::function<void()> m_randomTick;
    bool m_loopmode = false;
    std::shared_ptr<Timer> m_looptimer;
    std::int64_t m_counter = 0;
    bool m_randomizing = false;
    std::shared_ptr<Timer> m_timer;
};
