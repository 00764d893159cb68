#include "platform/Workspace.h"

#include <QDBusConnection>
#include <QtDebug>

Workspace& Workspace::shared() {
    static Workspace* workspace = new Workspace;
    return *workspace;
}

Workspace::Workspace() {
    QDBusConnection bus = QDBusConnection::systemBus();
    m_listening = bus.isConnected() &&
                  bus.connect("org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                              "PrepareForSleep", this, SLOT(prepareForSleep(bool)));
    if (!m_listening)
        qInfo().noquote() << "No system bus: sleep and wake are not reported";
}

void Workspace::prepareForSleep(bool sleeping) {
    if (sleeping)
        emit willSleep();
    else
        emit didWake();
}
