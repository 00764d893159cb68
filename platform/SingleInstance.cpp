#include "platform/SingleInstance.h"

#include "platform/ErrorText.h"
#include "platform/PrivateFile.h"
#include "platform/Timer.h"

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
const QString otherFilesError = QStringLiteral("org.lumetta.lumetta.Error.OtherFiles");
// The running copy answers from its event loop, which a launch or a dialog may keep busy a moment.
constexpr double answerSeconds = 5.0;

} // namespace

SingleInstance::SingleInstance(QDBusConnection bus, QString dataFolder)
    : m_bus(std::move(bus)), m_dataFolder(std::move(dataFolder)) {}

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
    const QString dataFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Lumetta");
    return std::make_unique<SingleInstance>(std::move(bus), dataFolder);
}

SingleInstance::Claim SingleInstance::claim() {
    switch (takeLock()) {
    case Lock::Taken:
        offerActivation();
        return Claim::Claimed;
    case Lock::Failed:
        return Claim::Unguarded;
    case Lock::Held:
        break;
    }
    if (!m_bus.isConnected())
        return Claim::RunningElsewhere;
    const Answer answer = askRunningCopy();
    if (answer == Answer::Answered)
        return Claim::AskedRunningCopy;
    // A copy that is ending stops answering before it lets go of the lock.
    if (takeLock() == Lock::Taken) {
        offerActivation();
        return Claim::Claimed;
    }
    return answer == Answer::NotHere ? Claim::RunningElsewhere : Claim::RunningCopySilent;
}

QString SingleInstance::notice(Claim claim) const {
    switch (claim) {
    case Claim::Claimed:
        return {};
    case Claim::AskedRunningCopy:
        return QStringLiteral("Lumetta is running already; its menu opens in the tray.");
    case Claim::RunningElsewhere:
        return QStringLiteral(
            "Lumetta is running already, in this session or in another session of this user; quit it first.");
    case Claim::RunningCopySilent:
        return QStringLiteral("Lumetta is running already but does not answer; quit it before starting it again.");
    case Claim::Unguarded:
        return QStringLiteral("Lumetta: %1, so nothing keeps a second copy from starting beside this one.")
            .arg(m_lockFailure);
    }
    return {};
}

std::optional<int> SingleInstance::exitStatus(Claim claim) {
    switch (claim) {
    case Claim::Claimed:
    case Claim::Unguarded:
        return std::nullopt;
    case Claim::AskedRunningCopy:
    case Claim::RunningElsewhere:
        return 0;
    case Claim::RunningCopySilent:
        return 1;
    }
    return std::nullopt;
}

void SingleInstance::Activate(const QString& dataFolder) {
    if (calledFromDBus() && QFileInfo(dataFolder).canonicalFilePath() != QFileInfo(m_dataFolder).canonicalFilePath()) {
        sendErrorReply(otherFilesError, QStringLiteral("This copy keeps other files."));
        return;
    }
    emit activationRequested();
}

QString SingleInstance::lockPath() const {
    return QDir(m_dataFolder).filePath(lockFileName);
}

SingleInstance::Lock SingleInstance::takeLock() {
    // Where the folder cannot be made, the open below says why.
    PrivateFile::makePrivateFolder(m_dataFolder);
    const QByteArray path = QFile::encodeName(lockPath());
    // Not inherited by programs this one starts, which would hold the lock past its end.
    const int descriptor = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        m_lockFailure = QStringLiteral("cannot open the lock file %1 (%2)").arg(lockPath(), errorText(errno));
        return Lock::Failed;
    }
    // The kernel lets go of the lock when the process ends, however it ends: no stale lock files.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
        m_lockDescriptor = descriptor;
        return Lock::Taken;
    }
    const bool held = errno == EWOULDBLOCK;
    if (!held)
        m_lockFailure = QStringLiteral("cannot lock %1 (%2)").arg(lockPath(), errorText(errno));
    ::close(descriptor);
    return held ? Lock::Held : Lock::Failed;
}

// Where a copy of other files owns the name, this one runs without it: a later start on this
// one's files then cannot reach it over the bus.
void SingleInstance::offerActivation() {
    if (!m_bus.isConnected())
        return;
    // The object is there before the name, so whoever finds the name taken can reach it.
    if (!m_bus.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots))
        return;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> owned = m_bus.interface()->registerService(
        busName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    m_ownsName = owned.isValid() && owned.value() == QDBusConnectionInterface::ServiceRegistered;
    if (!m_ownsName)
        m_bus.unregisterObject(objectPath);
}

SingleInstance::Answer SingleInstance::askRunningCopy() {
    QDBusMessage activate = QDBusMessage::createMethodCall(busName, objectPath, busName, QStringLiteral("Activate"));
    activate << m_dataFolder;
    // Nothing is started for the name: only a running copy answers.
    activate.setAutoStartService(false);
    // With the event loop running, so that a copy in this same process can answer too.
    const QDBusMessage answer = m_bus.call(activate, QDBus::BlockWithGui, Clock::milliseconds(answerSeconds));
    if (answer.type() == QDBusMessage::ReplyMessage)
        return Answer::Answered;
    // The bus says so at once where nobody owns the name, and so does a copy of other files.
    const QString error = answer.errorName();
    const bool notHere = error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
                         error == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
                         error == otherFilesError;
    return notHere ? Answer::NotHere : Answer::Silent;
}
