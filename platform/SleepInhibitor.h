#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QPointer>

class QDBusPendingCallWatcher;

// A delay lock on the machine's sleep, taken from systemd-logind: while it is held, logind waits
// after announcing sleep (for at most its InhibitDelayMaxSec) until the lock is let go. The lock
// is an open file descriptor; closing it lets sleep go on. Without a bus nothing is ever held.
class SleepInhibitor : public QObject {
    Q_OBJECT
public:
    explicit SleepInhibitor(QDBusConnection bus);

    // Asks logind for the lock unless it is held or being asked for. The answer comes later.
    void take();
    // Lets the lock go, also one still on its way.
    void release();
    bool isHeld() const { return m_lock.isValid(); }

private:
    void answered(QDBusPendingCallWatcher* call);

    QDBusConnection m_bus;
    QDBusUnixFileDescriptor m_lock;
    bool m_wanted = false;
    QPointer<QDBusPendingCallWatcher> m_asking;
};
