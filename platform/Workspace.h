#pragma once

#include "platform/SleepInhibitor.h"

#include <QDBusConnection>
#include <QObject>

#include <memory>

class Timer;

// The desktop session's sleep and wake, as systemd-logind announces them with
// PrepareForSleep on the system bus. Without a system bus (CI, containers) the
// signals only come from the post...ForTests() calls.
//
// Work that must reach the network before the machine suspends holds the sleep delay: logind
// then waits after announcing sleep until it is released, here at most 3 seconds.
class Workspace : public QObject {
    Q_OBJECT
public:
    // The one the application uses, on the system bus.
    static Workspace& shared();
    // Listens on bus for logind's announcements; tests hand it a bus of their own.
    explicit Workspace(QDBusConnection bus);
    ~Workspace() override;

    bool isListeningToSystemBus() const { return m_listening; }

    // Takes logind's delay lock unless it is held; nothing without a system bus.
    void holdSleepDelay();
    // Lets sleep go on at once.
    void releaseSleepDelay();
    // Lets sleep go on once every request under way now has been handed to the network.
    void releaseSleepDelayWhenSent();
    bool holdsSleepDelay() const { return m_sleepDelay.isHeld(); }

    void postWillSleepForTests() { prepareForSleep(true); }
    void postDidWakeForTests() { prepareForSleep(false); }

signals:
    void willSleep();
    void didWake();

private slots:
    void prepareForSleep(bool sleeping);

private:
    void endSleepDelayRound();

    bool m_listening = false;
    SleepInhibitor m_sleepDelay;
    std::shared_ptr<Timer> m_sleepDelayLimit;
    quint64 m_sleepDelayRound = 0;
};
