#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A D-Bus daemon of the test's own, so that no test reaches the desktop's session bus. It starts
// no services by itself: only what the test registers answers.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();

    bool isRunning() const { return !m_address.isEmpty(); }
    QString address() const { return m_address; }

    // A connection of its own to this bus, known to QtDBus under `name`.
    QDBusConnection connect(const QString& name) const;

    // Makes this the process's session bus. Only takes effect before the session bus is first used.
    void becomeSessionBus() const;

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
};
