#include "platform/Workspace.h"

#include "platform/Log.h"

#include <QDBusConnection>

Workspace& Workspace::shared() {
    static Workspace* workspace = new Workspace(QDBusConnection::systemBus());
    return *workspace;
}

Workspace::Workspace(QDBusConnection bus) {
    m_listening = bus.isConnected() &&
                  bus.connect("org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                              "PrepareForSleep", this, SLOT(prepareForSleep(bool)));
    if (!m_listening)
        logLine(QStringLiteral("No system bus: sleep and wake are not reported"));
}

void Workspace::prepareForSleep(bool sleeping) {
    if (sleeping)
        emit willSleep();
    else
        emit didWake();
}
