/*
 * Runs a dbus-daemon of its own, with its config written into a temporary folder, and keeps the
 * address the daemon prints. isRunning reports whether an address was read, connect and
 * becomeSessionBus use that address, and the destructor kills the daemon.
 */
#include "PrivateSessionBus.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>

namespace {

// Anyone on the bus may own any name and talk to anyone; no service directories, so nothing is
// started on demand.
const char config[] = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

} // namespace

PrivateSessionBus::PrivateSessionBus() {
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    // Without the daemon program or a temporary folder, nothing starts and the address stays
    // empty.
    if (daemon.isEmpty() || !m_dir.isValid())
        return;
    const QString configPath = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile file(configPath);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QByteArray(config).replace("%1", QFile::encodeName(m_dir.path()))) < 0)
        return;
    file.close();
    // --nofork keeps the daemon as this child process, so kill reaches it; --print-address=1
    // writes the address to standard output.
    m_daemon.start(daemon, {QStringLiteral("--config-file=") + configPath, QStringLiteral("--nofork"),
                            QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(5000))
        return;
    const QDeadlineTimer deadline(10000);
    // Waits up to 10 seconds, in steps of up to 100 ms, for the address line; if it never comes,
    // readLine gives an empty address.
    while (!m_daemon.canReadLine() && !deadline.hasExpired())
        m_daemon.waitForReadyRead(100);
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateSessionBus::~PrivateSessionBus() {
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
}

QDBusConnection PrivateSessionBus::connect(const QString& name) const {
    return QDBusConnection::connectToBus(m_address, name);
}

void PrivateSessionBus::becomeSessionBus() const {
    // Only the environment variable changes.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
}
