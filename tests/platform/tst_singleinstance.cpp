// One copy on one user's files: every copy locks its data folder, so a second start on the same
// files ends with status 0 whatever bus or runtime folder each copy has, and the first goes on with
// its files as it left them; where both are on one bus the second asks the first to show itself. A
// copy of other files runs beside one that owns the bus name, and asks it nothing. A running copy
// that takes the call and never answers fails the second start, unless it ends meanwhile: then the
// second runs. A lock file that cannot be opened is named in the notice, and the copy runs
// unguarded. The lock is not left to the programs a copy starts.
#include "platform/SingleInstance.h"
#include "support/PrivateSessionBus.h"
#include "support/StopProcess.h"

#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString busName = QStringLiteral("org.lumetta.lumetta");
const QString objectPath = QStringLiteral("/org/lumetta/lumetta");

// Owns the name and takes every Activate without answering it, as a copy whose event loop is
// stuck, or has ended, does.
class NameOwnerThatDoesNotAnswer : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.lumetta.lumetta")
public:
    explicit NameOwnerThatDoesNotAnswer(QDBusConnection connection) : m_connection(std::move(connection)) {}
    ~NameOwnerThatDoesNotAnswer() override { leaveBus(); }
    bool ownName() {
        return m_connection.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots) &&
               m_connection.registerService(busName);
    }
    // Leaves the bus as an ending process does; the caller then hears that no answer will come.
    void leaveBus() {
        const QString name = m_connection.name();
        // The connection closes once nothing holds it.
        m_connection = QDBusConnection(QString());
        QDBusConnection::disconnectFromBus(name);
    }

public slots:
    Q_SCRIPTABLE void Activate() {
        setDelayedReply(true);
        emit called();
    }

signals:
    void called();

private:
    QDBusConnection m_connection;
};

// A copy started to keep running; stopped when the test is done with it.
struct RunningCopy {
    QProcess process;
    ~RunningCopy() { stopProcess(process); }
};

// What a copy of the program said and left behind.
struct Run {
    qint64 processId = 0;
    int exitCode = -1;
    QString standardOutput;
    QString standardError;
};

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void secondStartBesideARunningCopy_data();
    void secondStartBesideARunningCopy();
    void silentNameOwnerFailsTheSecondCopy();
    void firstCopyEndingWhileAskedLetsTheSecondRun();
    void withNothingToLockItRunsUnguarded_data();
    void withNothingToLockItRunsUnguarded();
    void nextCopyRunsOnceTheFirstHasGone_data();
    void nextCopyRunsOnceTheFirstHasGone();
    void lockIsNotLeftToStartedPrograms();

private:
    // A copy of the program with the data folder `files`, on the bus `bus` ("A", "B", or none when
    // empty: then neither an address nor a bus in its runtime folder `runtime`).
    QProcessEnvironment copyEnvironment(const QString& bus, const QString& runtime, const QString& files) const;
    QString dataFolder(const QString& files) const;
    // The process id that the last launch on those files wrote; 0 when none did.
    qint64 launchedBy(const QString& files) const;
    // Starts a copy that keeps running, once it has launched; null when it did not.
    std::unique_ptr<RunningCopy> startFirst(const QProcessEnvironment& environment);
    // Starts a copy and waits, with the event loop running, until it has ended by itself.
    std::optional<Run> startAndWait(const QProcessEnvironment& environment);

    PrivateSessionBus m_busA;
    PrivateSessionBus m_busB;
    std::unique_ptr<QTemporaryDir> m_folders;
};

void TestSingleInstance::initTestCase() {
    QVERIFY2(m_busA.isRunning() && m_busB.isRunning(), "needs dbus-daemon (scripts/install-deps)");
}

void TestSingleInstance::init() {
    m_folders = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folders->isValid());
}

QProcessEnvironment TestSingleInstance::copyEnvironment(const QString& bus, const QString& runtime,
                                                        const QString& files) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", m_folders->filePath(files));
    QDir().mkpath(m_folders->filePath(runtime));
    environment.insert("XDG_RUNTIME_DIR", m_folders->filePath(runtime));
    if (bus.isEmpty())
        environment.remove("DBUS_SESSION_BUS_ADDRESS");
    else
        environment.insert("DBUS_SESSION_BUS_ADDRESS", bus == "A" ? m_busA.address() : m_busB.address());
    return environment;
}

QString TestSingleInstance::dataFolder(const QString& files) const {
    return m_folders->filePath(files + "/Lumetta");
}

qint64 TestSingleInstance::launchedBy(const QString& files) const {
    QFile marker(dataFolder(files) + "/launched-by");
    return marker.open(QIODevice::ReadOnly) ? marker.readAll().toLongLong() : 0;
}

std::unique_ptr<RunningCopy> TestSingleInstance::startFirst(const QProcessEnvironment& environment) {
    auto copy = std::make_unique<RunningCopy>();
    copy->process.setProcessEnvironment(environment);
    copy->process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    copy->process.start(QStringLiteral(LUMETTA_BINARY_DIR "/tests/tst_applicationmain"), {"--copy", "--keep-running"});
    if (!copy->process.waitForStarted())
        return nullptr;
    const QString files = QDir(environment.value("XDG_DATA_HOME")).dirName();
    const qint64 id = copy->process.processId();
    if (!QTest::qWaitFor([&] { return launchedBy(files) == id; }, 15000))
        return nullptr;
    return copy;
}

std::optional<Run> TestSingleInstance::startAndWait(const QProcessEnvironment& environment) {
    QProcess copy;
    copy.setProcessEnvironment(environment);
    QSignalSpy finished(&copy, &QProcess::finished);
    copy.start(QStringLiteral(LUMETTA_BINARY_DIR "/tests/tst_applicationmain"), {"--copy"});
    if (!copy.waitForStarted())
        return std::nullopt;
    const qint64 id = copy.processId();
    if (!finished.wait(15000) || copy.exitStatus() != QProcess::NormalExit) {
        stopProcess(copy);
        return std::nullopt;
    }
    return Run{id, copy.exitCode(), QString::fromLocal8Bit(copy.readAllStandardOutput()),
               QString::fromLocal8Bit(copy.readAllStandardError())};
}

void TestSingleInstance::secondStartBesideARunningCopy_data() {
    QTest::addColumn<QString>("firstBus");
    QTest::addColumn<QString>("firstRuntime");
    QTest::addColumn<QString>("secondBus");
    QTest::addColumn<QString>("secondRuntime");
    QTest::addColumn<QString>("secondFiles");
    // What the second says on standard error; empty when it runs and says nothing.
    QTest::addColumn<QString>("notice");
    QTest::addColumn<bool>("firstAsked");

    const QString busA = "A", busB = "B", noBus;
    const QString runtime = "run", runtime1 = "run 1", runtime2 = "run 2";
    const QString sameFiles = "files", otherFiles = "other files";
    const QString asked = "Lumetta is running already; its menu opens in the tray.";
    const QString elsewhere = "Lumetta is running already, in this session or in another session of this user; "
                              "quit it first.";
    QTest::newRow("same bus") << busA << runtime << busA << runtime << sameFiles << asked << true;
    QTest::newRow("a bus, then none") << busA << runtime << noBus << runtime << sameFiles << elsewhere << false;
    QTest::newRow("no bus, then a bus") << noBus << runtime << busA << runtime << sameFiles << elsewhere << false;
    QTest::newRow("no bus, two runtime folders")
        << noBus << runtime1 << noBus << runtime2 << sameFiles << elsewhere << false;
    QTest::newRow("two buses") << busA << runtime1 << busB << runtime2 << sameFiles << elsewhere << false;
    QTest::newRow("other files on the same bus")
        << busA << runtime << busA << runtime << otherFiles << QString() << false;
}

void TestSingleInstance::secondStartBesideARunningCopy() {
    QFETCH(QString, firstBus);
    QFETCH(QString, firstRuntime);
    QFETCH(QString, secondBus);
    QFETCH(QString, secondRuntime);
    QFETCH(QString, secondFiles);
    QFETCH(QString, notice);
    QFETCH(bool, firstAsked);
    const auto first = startFirst(copyEnvironment(firstBus, firstRuntime, "files"));
    QVERIFY(first);
    const qint64 firstId = first->process.processId();

    const auto second = startAndWait(copyEnvironment(secondBus, secondRuntime, secondFiles));
    QVERIFY(second);
    QCOMPARE(second->exitCode, 0);
    if (notice.isEmpty())
        QVERIFY2(!second->standardError.contains("Lumetta"), qPrintable(second->standardError));
    else
        QVERIFY2(second->standardError.contains(notice), qPrintable(second->standardError));
    const bool secondRuns = secondFiles != "files";
    QCOMPARE(second->standardOutput.contains("launched"), secondRuns);
    QCOMPARE(launchedBy(secondFiles), secondRuns ? second->processId : firstId);

    QCOMPARE(first->process.state(), QProcess::Running);
    QCOMPARE(launchedBy("files"), firstId);
    stopProcess(first->process);
    QCOMPARE(first->process.readAllStandardOutput().contains("became active"), firstAsked);
}

// The running copy holds the lock and takes the call, but its answer never comes.
void TestSingleInstance::silentNameOwnerFailsTheSecondCopy() {
    SingleInstance lockHolder(QDBusConnection(QString()), dataFolder("files"));
    QCOMPARE(lockHolder.claim(), SingleInstance::Claim::Claimed);
    NameOwnerThatDoesNotAnswer owner(m_busA.connect("silent owner"));
    QVERIFY(owner.ownName());
    QSignalSpy called(&owner, &NameOwnerThatDoesNotAnswer::called);

    QProcessEnvironment environment = copyEnvironment("A", "run", "files");
    // Its wait for the answer, shortened.
    environment.insert("LUMETTA_CLOCK_SPEED", "10");
    const auto second = startAndWait(environment);
    QVERIFY(second);
    QCOMPARE(called.count(), 1);
    QCOMPARE(second->exitCode, 1);
    QVERIFY2(second->standardError.contains(
                 "Lumetta is running already but does not answer; quit it before starting it again."),
             qPrintable(second->standardError));
    QVERIFY(!second->standardOutput.contains("launched"));
}

// The running copy stops answering as it ends: it lets go of the lock and leaves the bus while the
// second start waits for its answer.
void TestSingleInstance::firstCopyEndingWhileAskedLetsTheSecondRun() {
    auto lockHolder = std::make_unique<SingleInstance>(QDBusConnection(QString()), dataFolder("files"));
    QCOMPARE(lockHolder->claim(), SingleInstance::Claim::Claimed);
    NameOwnerThatDoesNotAnswer owner(m_busA.connect("ending owner"));
    QVERIFY(owner.ownName());
    connect(
        &owner, &NameOwnerThatDoesNotAnswer::called, this,
        [&] {
            lockHolder.reset();
            owner.leaveBus();
        },
        Qt::QueuedConnection);

    const auto second = startAndWait(copyEnvironment("A", "run", "files"));
    QVERIFY(second);
    QVERIFY(!lockHolder);
    QCOMPARE(second->exitCode, 0);
    QVERIFY2(!second->standardError.contains("Lumetta"), qPrintable(second->standardError));
    QVERIFY(second->standardOutput.contains("launched"));
    QCOMPARE(launchedBy("files"), second->processId);
}

void TestSingleInstance::withNothingToLockItRunsUnguarded_data() {
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("folder at the lock's path") << "Lumetta/lumetta.lock";
    QTest::newRow("no folder for the files") << "Lumetta";
}

void TestSingleInstance::withNothingToLockItRunsUnguarded() {
    QFETCH(QString, obstacle);
    QVERIFY(QDir().mkpath(m_folders->filePath("files/Lumetta")));
    if (obstacle == "Lumetta") {
        QVERIFY(QDir(m_folders->filePath("files")).rmdir("Lumetta"));
        QFile file(m_folders->filePath("files/Lumetta"));
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        QVERIFY(QDir().mkpath(m_folders->filePath("files/" + obstacle)));
    }
    const auto alone = startAndWait(copyEnvironment(QString(), "run", "files"));
    QVERIFY(alone);
    QCOMPARE(alone->exitCode, 0);
    QVERIFY(alone->standardOutput.contains("launched"));
    const QString lockFile = dataFolder("files") + "/lumetta.lock";
    QVERIFY2(alone->standardError.contains("Lumetta: cannot open the lock file " + lockFile + " ("),
             qPrintable(alone->standardError));
    QVERIFY2(alone->standardError.contains("so nothing keeps a second copy from starting beside this one."),
             qPrintable(alone->standardError));
}

void TestSingleInstance::nextCopyRunsOnceTheFirstHasGone_data() {
    QTest::addColumn<bool>("onBus");
    QTest::newRow("session bus") << true;
    QTest::newRow("no bus") << false;
}

void TestSingleInstance::nextCopyRunsOnceTheFirstHasGone() {
    QFETCH(bool, onBus);
    const auto connection = [&](const QString& name) {
        return onBus ? m_busA.connect(name) : QDBusConnection(QString());
    };
    auto first = std::make_unique<SingleInstance>(connection("first"), dataFolder("files"));
    QSignalSpy asked(first.get(), &SingleInstance::activationRequested);
    QCOMPARE(first->claim(), SingleInstance::Claim::Claimed);

    SingleInstance later(connection("later"), dataFolder("files"));
    QCOMPARE(later.claim(), onBus ? SingleInstance::Claim::AskedRunningCopy : SingleInstance::Claim::RunningElsewhere);
    QCOMPARE(asked.count(), onBus ? 1 : 0);

    first.reset();
    QCOMPARE(later.claim(), SingleInstance::Claim::Claimed);
    // And it is the one a start after it reaches.
    if (onBus) {
        QSignalSpy laterAsked(&later, &SingleInstance::activationRequested);
        SingleInstance third(connection("third"), dataFolder("files"));
        QCOMPARE(third.claim(), SingleInstance::Claim::AskedRunningCopy);
        QCOMPARE(laterAsked.count(), 1);
    }
}

// A program the running copy starts (a browser for a link) may outlive it.
void TestSingleInstance::lockIsNotLeftToStartedPrograms() {
    auto first = std::make_unique<SingleInstance>(QDBusConnection(QString()), dataFolder("files"));
    QCOMPARE(first->claim(), SingleInstance::Claim::Claimed);
    QProcess started;
    started.start("sleep", {"30"});
    QVERIFY(started.waitForStarted());
    first.reset();
    SingleInstance next(QDBusConnection(QString()), dataFolder("files"));
    QCOMPARE(next.claim(), SingleInstance::Claim::Claimed);
    started.kill();
    started.waitForFinished();
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
