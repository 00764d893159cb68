// One copy per session: the first claim holds the bus name or the runtime lock and a second is
// kept out (asking the first to show itself where there is a bus) until the first goes; a name
// owner that does not answer ends the second with a failure; without a bus or a runtime folder a
// copy runs unguarded; the lock is not left to the programs a copy starts.
#include "platform/SingleInstance.h"
#include "support/PrivateSessionBus.h"

#include <QDBusConnectionInterface>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void secondCopyIsKeptOutWhileTheFirstRuns_data();
    void secondCopyIsKeptOutWhileTheFirstRuns();
    void silentNameOwnerFailsTheSecondCopy();
    void withNothingToLockItRunsUnguarded_data();
    void withNothingToLockItRunsUnguarded();
    void lockIsNotLeftToStartedPrograms();

private:
    // A connection of its own on the private bus, or a disconnected one for the lock.
    QDBusConnection connection(bool onBus, const QString& name) const;

    PrivateSessionBus m_bus;
    QTemporaryDir m_runtime;
};

void TestSingleInstance::initTestCase() {
    QVERIFY2(m_bus.isRunning(), "needs dbus-daemon (scripts/install-deps)");
    QVERIFY(m_runtime.isValid());
}

QDBusConnection TestSingleInstance::connection(bool onBus, const QString& name) const {
    return onBus ? m_bus.connect(name) : QDBusConnection(QString());
}

void TestSingleInstance::secondCopyIsKeptOutWhileTheFirstRuns_data() {
    QTest::addColumn<bool>("onBus");
    QTest::addColumn<SingleInstance::Claim>("second");
    QTest::newRow("session bus") << true << SingleInstance::Claim::AskedRunningCopy;
    QTest::newRow("runtime lock") << false << SingleInstance::Claim::LockedByRunningCopy;
}

void TestSingleInstance::secondCopyIsKeptOutWhileTheFirstRuns() {
    QFETCH(bool, onBus);
    QFETCH(SingleInstance::Claim, second);
    auto first = std::make_unique<SingleInstance>(connection(onBus, "first"), m_runtime.path());
    QSignalSpy asked(first.get(), &SingleInstance::activationRequested);
    QCOMPARE(first->claim(), SingleInstance::Claim::Claimed);

    SingleInstance later(connection(onBus, "later"), m_runtime.path());
    const SingleInstance::Claim claim = later.claim();
    QCOMPARE(claim, second);
    QCOMPARE(SingleInstance::exitStatus(claim), std::optional(0));
    QCOMPARE(asked.count(), onBus ? 1 : 0);

    // Once the first copy has gone, the next start is the one that runs.
    first.reset();
    QCOMPARE(later.claim(), SingleInstance::Claim::Claimed);
}

void TestSingleInstance::silentNameOwnerFailsTheSecondCopy() {
    QDBusConnection owner = m_bus.connect("silent owner");
    QVERIFY(owner.registerService("org.lumetta.lumetta"));
    SingleInstance later(m_bus.connect("later"), m_runtime.path());
    const SingleInstance::Claim claim = later.claim();
    QCOMPARE(claim, SingleInstance::Claim::RunningCopySilent);
    QCOMPARE(SingleInstance::exitStatus(claim), std::optional(1));
    owner.unregisterService("org.lumetta.lumetta");
}

void TestSingleInstance::withNothingToLockItRunsUnguarded_data() {
    QTest::addColumn<QString>("runtimeFolder");
    QTest::newRow("no runtime folder") << QString();
    QTest::newRow("runtime folder missing") << m_runtime.filePath("gone");
}

void TestSingleInstance::withNothingToLockItRunsUnguarded() {
    QFETCH(QString, runtimeFolder);
    SingleInstance alone(QDBusConnection(QString()), runtimeFolder);
    const SingleInstance::Claim claim = alone.claim();
    QCOMPARE(claim, SingleInstance::Claim::Unguarded);
    QCOMPARE(SingleInstance::exitStatus(claim), std::optional<int>());
    QVERIFY(!SingleInstance::notice(claim).isEmpty());
}

// A program the running copy starts (a browser for a link) may outlive it.
void TestSingleInstance::lockIsNotLeftToStartedPrograms() {
    auto first = std::make_unique<SingleInstance>(QDBusConnection(QString()), m_runtime.path());
    QCOMPARE(first->claim(), SingleInstance::Claim::Claimed);
    QProcess started;
    started.start("sleep", {"30"});
    QVERIFY(started.waitForStarted());
    first.reset();
    SingleInstance next(QDBusConnection(QString()), m_runtime.path());
    QCOMPARE(next.claim(), SingleInstance::Claim::Claimed);
    started.kill();
    started.waitForFinished();
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
