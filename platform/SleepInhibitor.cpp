/*
 * Holds a logind delay lock on sleep for as long as it is wanted. take asks logind's Inhibit
 * method asynchronously, answered stores the descriptor that comes back, and release drops both
 * the wish and the descriptor. Only one request is out at a time, and m_asking tracks it.
 */
#include "platform/SleepInhibitor.h"

#include "platform/Log.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

SleepInhibitor::SleepInhibitor(QDBusConnection bus) : m_bus(std::move(bus)) {}

void SleepInhibitor::take() {
    // This is recorded even when no request follows, so that an answer already on its way is kept.
    m_wanted = true;
    if (isHeld() || m_asking || !m_bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.login1", "/org/freedesktop/login1",
                                                       "org.freedesktop.login1.Manager", "Inhibit");
    call << QStringLiteral("sleep") << QStringLiteral("Lumetta") << QStringLiteral("Switch the lamps off before sleep")
         << QStringLiteral("delay");
    m_asking = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(m_asking, &QDBusPendingCallWatcher::finished, this, &SleepInhibitor::answered);
}

void SleepInhibitor::release() {
    m_wanted = false;
    m_lock = QDBusUnixFileDescriptor();
}

void SleepInhibitor::answered(QDBusPendingCallWatcher* call) {
    const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *call;
    call->deleteLater();
    m_asking = nullptr;
    if (reply.isError()) {
        logLine(QStringLiteral("Sleep is not delayed for the lamps: %1").arg(reply.error().message()));
        return;
    }
    // Released while the answer was on its way: the lock closes with the reply.
    if (m_wanted)
        m_lock = reply.value();
}
