#pragma once

#include "PrivateSessionBus.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>

class QSocketNotifier;

// A private D-Bus daemon with a stand-in for systemd-logind on it, so that no test touches the
// machine's system bus: it hands out delay locks (Inhibit) the way logind does, as the write end
// of a pipe whose closing it notices, and announces sleep and wake (PrepareForSleep).
class FakeLogind : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    FakeLogind();
    ~FakeLogind() override;

    // False when dbus-daemon is missing or would not start; the rest then does nothing.
    bool isRunning() const { return m_bus.isConnected(); }
    QString address() const { return m_daemon.address(); }
    // Makes this bus the system bus of code that asks for that one; call before anything does.
    void becomeSystemBus() const;

    void announce(bool sleeping);
    // The arguments of every Inhibit call, and the locks handed out and not yet closed.
    QList<QStringList> inhibitCalls() const { return m_inhibitCalls; }
    int heldLocks() const { return m_locks.size(); }

public slots:
    Q_SCRIPTABLE QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why,
                                                 const QString& mode);

signals:
    void lockReleased();

private:
    void watchForClose(int readEnd);

    PrivateSessionBus m_daemon;
    QDBusConnection m_bus;
    QList<QStringList> m_inhibitCalls;
    QMap<int, QSocketNotifier*> m_locks;
};
