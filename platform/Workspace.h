#pragma once

#include <QObject>

// The desktop session's sleep and wake, as systemd-logind announces them with
// PrepareForSleep on the system bus. Without a system bus (CI, containers) the
// signals only come from the post...ForTests() calls.
class Workspace : public QObject {
    Q_OBJECT
public:
    static Workspace& shared();

    bool isListeningToSystemBus() const { return m_listening; }

    void postWillSleepForTests() { emit willSleep(); }
    void postDidWakeForTests() { emit didWake(); }

signals:
    void willSleep();
    void didWake();

private slots:
    void prepareForSleep(bool sleeping);

private:
    Workspace();
    bool m_listening = false;
};
