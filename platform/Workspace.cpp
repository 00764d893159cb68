#include "platform/Workspace.h"

#include "platform/Log.h"
#include "platform/RequestHandover.h"
#include "platform/Timer.h"

#include <QDBusConnection>

namespace {
// logind allows 5 seconds by default; switching lamps off takes far less.
constexpr double sleepDelayLimitSeconds = 3.0;
} // namespace

Workspace& Workspace::shared() {
    static Workspace* workspace = new Workspace(QDBusConnection::systemBus());
    return *workspace;
}

Workspace::Workspace(QDBusConnection bus) : m_sleepDelay(bus) {
    m_listening = bus.isConnected() &&
                  bus.connect("org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                              "PrepareForSleep", this, SLOT(prepareForSleep(bool)));
    if (!m_listening)
        logLine(QStringLiteral("No system bus: sleep and wake are not reported"));
}

Workspace::~Workspace() {
    if (m_sleepDelayLimit)
        m_sleepDelayLimit->invalidate();
}

void Workspace::holdSleepDelay() {
    endSleepDelayRound();
    m_sleepDelay.take();
}

void Workspace::releaseSleepDelay() {
    endSleepDelayRound();
    m_sleepDelay.release();
}

void Workspace::releaseSleepDelayWhenSent() {
    const quint64 round = m_sleepDelayRound;
    RequestHandover::whenHandedOver(this, [this, round] {
        if (round == m_sleepDelayRound)
            releaseSleepDelay();
    });
}

// Requests stuck across a suspend may be handed over only after the wake: what waited on them
// must not end a lock taken since, and neither may the limit of an earlier sleep.
void Workspace::endSleepDelayRound() {
    ++m_sleepDelayRound;
    if (m_sleepDelayLimit)
        m_sleepDelayLimit->invalidate();
}

void Workspace::prepareForSleep(bool sleeping) {
    if (sleeping) {
        // Whatever the handlers start, the machine goes to sleep in the end.
        if (m_sleepDelayLimit)
            m_sleepDelayLimit->invalidate();
        m_sleepDelayLimit = Timer::scheduledTimer(sleepDelayLimitSeconds, false, RunLoopMode::Common, this,
                                                  [this] { releaseSleepDelay(); });
        emit willSleep();
    } else {
        endSleepDelayRound();
        emit didWake();
    }
}
