#include "platform/SingleInstance.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Also the name of the interface (Q_CLASSINFO in the header).
const QString busName = QStringLiteral("org.lumetta.lumetta");
const QString objectPath = QStringLiteral("/org/lumetta/lumetta");
const QString lockFileName = QStringLiteral("lumetta.lock");
// The running copy answers from its event loop, which a launch or a dialog may keep busy a moment.
constexpr int answerMilliseconds = 5000;

} // namespace

SingleInstance::SingleInstance(QDBusConnection bus, QString runtimeFolder)
    : m_bus(std::move(bus)), m_runtimeFolder(std::move(runtimeFolder)) {}

SingleInstance::~SingleInstance() {
    if (m_ownsName) {
        m_bus.interface()->unregisterService(busName);
        m_bus.unregisterObject(objectPath);
    }
    if (m_lockDescriptor >= 0)
        ::close(m_lockDescriptor);
}

std::unique_ptr<SingleInstance> SingleInstance::forSession() {
    const QString sessionFolder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const bool sessionHasBus = !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") ||
                               (!sessionFolder.isEmpty() && QFileInfo::exists(QDir(sessionFolder).filePath("bus")));
    QDBusConnection bus = sessionHasBus ? QDBusConnection::sessionBus() : QDBusConnection(QString());
    // Asked only when there is no bus: Qt warns on standard error where XDG_RUNTIME_DIR is not set.
    const QString lockFolder =
        bus.isConnected() ? QString() : QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return std::make_unique<SingleInstance>(std::move(bus), lockFolder);
}

SingleInstance::Claim SingleInstance::claim() {
    return m_bus.isConnected() ? claimName() : claimLock();
}

QString SingleInstance::notice(Claim claim) {
    switch (claim) {
    case Claim::Claimed:
        return {};
    case Claim::AskedRunningCopy:
        return QStringLiteral("Lumetta is running already; its menu opens in the tray.");
    case Claim::LockedByRunningCopy:
        return QStringLiteral("Lumetta is running already; its menu is in the tray.");
    case Claim::RunningCopySilent:
        return QStringLiteral("Lumetta is running already but does not answer; quit it before starting it again.");
    case Claim::Unguarded:
        return QStringLiteral(
            "Lumetta: no session bus and no runtime folder to lock in, so nothing keeps a second copy from "
            "starting beside this one.");
    }
    return {};
}

std::optional<int> SingleInstance::exitStatus(Claim claim) {
    switch (claim) {
    case Claim::Claimed:
    case Claim::Unguarded:
        return std::nullopt;
    case Claim::AskedRunningCopy:
    case Claim::LockedByRunningCopy:
        return 0;
    case Claim::RunningCopySilent:
        return 1;
    }
    return std::nullopt;
}

void SingleInstance::Activate() {
    emit activationRequested();
}

SingleInstance::Claim SingleInstance::claimName() {
    // The object is there before the name, so whoever finds the name taken can reach it.
    if (!m_bus.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots))
        return claimLock();
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> owned = m_bus.interface()->registerService(
        busName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (owned.isValid() && owned.value() == QDBusConnectionInterface::ServiceRegistered) {
        m_ownsName = true;
        return Claim::Claimed;
    }
    m_bus.unregisterObject(objectPath);
    // A bus that lets no one own the name guards nothing.
    if (!owned.isValid())
        return claimLock();
    const QDBusMessage activate =
        QDBusMessage::createMethodCall(busName, objectPath, busName, QStringLiteral("Activate"));
    // With the event loop running, so that a copy in this same process can answer too.
    const QDBusMessage answer = m_bus.call(activate, QDBus::BlockWithGui, answerMilliseconds);
    return answer.type() == QDBusMessage::ReplyMessage ? Claim::AskedRunningCopy : Claim::RunningCopySilent;
}

SingleInstance::Claim SingleInstance::claimLock() {
    if (m_runtimeFolder.isEmpty())
        return Claim::Unguarded;
    const QByteArray path = QFile::encodeName(QDir(m_runtimeFolder).filePath(lockFileName));
    // Not inherited by programs this one starts, which would hold the lock past its end.
    const int descriptor = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return Claim::Unguarded;
    // The kernel lets go of the lock when the process ends, however it ends: no stale lock files.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
        m_lockDescriptor = descriptor;
        return Claim::Claimed;
    }
    const bool held = errno == EWOULDBLOCK;
    ::close(descriptor);
    return held ? Claim::LockedByRunningCopy : Claim::Unguarded;
}
