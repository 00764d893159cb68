#pragma once

#include <QDBusConnection>
#include <QObject>

// The desktop session's sleep and wake, as systemd-logind announces them with
// PrepareForSleep on the system bus. Without a system bus (CI, containers) the
// signals only come from the post...ForTests() calls.
class Workspace : public QObject {
    Q_OBJECT
public:
    // The one the application uses, on the system bus.
    static Workspace& shared();
    // Listens on bus for logind's announcements; tests hand it a bus of their own.
    explicit Workspace(QDBusConnection bus);

    bool isListeningToSystemBus() const { return m_listening; }

    void postWillSleepForTests() { emit willSleep(); }
    void postDidWakeForTests() { emit didWake(); }

signals:
    void willSleep();
    void didWake();

private slots:
    void prepareForSleep(bool sleeping);

private:
    bool m_listening = false;
};
