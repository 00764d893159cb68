/*
 * Serves org.freedesktop.login1 from this object on a private bus daemon, through a connection
 * named "fake-logind". Inhibit records each call and returns the write end of a pipe as the lock.
 * The read end is watched, so lockReleased is emitted once the client has closed every copy.
 * announce emits PrepareForSleep. becomeSystemBus sets DBUS_SYSTEM_BUS_ADDRESS, so only system-bus
 * connections made after that call reach this daemon.
 */
#include "FakeLogind.h"

#include <QDBusMessage>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

namespace {
const QString connectionName = QStringLiteral("fake-logind");
}

// m_bus starts as a named connection, so it refers to a connection even when the daemon is not
// running.
FakeLogind::FakeLogind() : m_bus(connectionName) {
    if (!m_daemon.isRunning())
        return;
    m_bus = m_daemon.connect(connectionName);
    // If registration fails, the connection is dropped. Re-fetching it by name afterwards leaves
    // m_bus reflecting that state.
    if (!m_bus.registerService(QStringLiteral("org.freedesktop.login1")) ||
        !m_bus.registerObject(QStringLiteral("/org/freedesktop/login1"), this, QDBusConnection::ExportScriptableSlots))
        QDBusConnection::disconnectFromBus(connectionName);
    m_bus = QDBusConnection(connectionName);
}

FakeLogind::~FakeLogind() {
    // Locks still held at destruction have their notifier deleted and their read end closed here.
    for (auto it = m_locks.begin(); it != m_locks.end(); ++it) {
        delete it.value();
        ::close(it.key());
    }
    QDBusConnection::disconnectFromBus(connectionName);
}

void FakeLogind::becomeSystemBus() const {
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address().toUtf8());
}

void FakeLogind::announce(bool sleeping) {
    QDBusMessage signal =
        QDBusMessage::createSignal("/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep");
    // Following logind's convention, true announces going to sleep and false announces waking.
    signal << sleeping;
    m_bus.send(signal);
}

QDBusUnixFileDescriptor FakeLogind::Inhibit(const QString& what, const QString& who, const QString& why,
                                            const QString& mode) {
    m_inhibitCalls.append({what, who, why, mode});
    int ends[2];
    // When the pipe cannot be made, the call is still recorded and an invalid descriptor is
    // returned.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return QDBusUnixFileDescriptor();
    QDBusUnixFileDescriptor lock(ends[1]); // holds a copy of its own
    ::close(ends[1]);
    watchForClose(ends[0]);
    return lock;
}

// The read end sees end-of-file once every copy of the write end is closed.
void FakeLogind::watchForClose(int readEnd) {
    auto* notifier = new QSocketNotifier(readEnd, QSocketNotifier::Read, this);
    m_locks.insert(readEnd, notifier);
    connect(notifier, &QSocketNotifier::activated, this, [this, readEnd, notifier] {
        char byte;
        // A byte of data is not a release. Only end-of-file or an error is.
        if (::read(readEnd, &byte, 1) > 0)
            return;
        // The read end is removed from m_locks before it is closed, so the destructor never closes
        // it a second time.
        m_locks.remove(readEnd);
        notifier->setEnabled(false);
        // deleteLater is used because this runs inside the notifier's own signal.
        notifier->deleteLater();
        ::close(readEnd);
        emit lockReleased();
    });
}
