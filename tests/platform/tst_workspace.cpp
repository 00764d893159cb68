#include "platform/Timer.h"
#include "platform/URLConnection.h"
#include "platform/Workspace.h"
#include "support/FakeLogind.h"
#include "support/WaitOnClock.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

#include <memory>

namespace {

const QStringList sleepDelayRequest{"sleep", "Lumetta", "Switch the lamps off before sleep", "delay"};

// A switch-off write to a bridge that takes it and never answers.
class UnansweredWrite : public URLConnectionDelegate {
public:
    UnansweredWrite() {
        m_bridge.listen(QHostAddress::LocalHost);
        m_connection = std::make_unique<URLConnection>(
            URLRequest{QUrl(QStringLiteral("http://127.0.0.1:%1/api/x/lights/1/state").arg(m_bridge.serverPort())),
                       "PUT", R"({"on":false})"},
            this);
    }
    void start() { m_connection->start(); }
    bool arrived() { return m_bridge.hasPendingConnections() || m_bridge.waitForNewConnection(0); }

    void connectionDidReceiveData(const QByteArray&) override {}
    void connectionDidFinishLoading(int) override {}
    void connectionDidFailWithError(const QString&) override {}

private:
    QTcpServer m_bridge;
    std::unique_ptr<URLConnection> m_connection;
};

} // namespace

// Sleep and wake from logind's PrepareForSleep, and the delay lock that holds sleep back, on a
// private bus with a stand-in for logind.
class TestWorkspace : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void prepareForSleepFromLogind_data();
    void prepareForSleepFromLogind();
    void signalFromOtherSenderIsIgnored();
    void withoutBusOnlyTestsPost();
    void sleepDelayIsOneLogindDelayLock();
    void sleepDelayWaitsForRequestsUnderWay();
    void sleepDelayEndsAtItsLimit();
    void anEarlierSleepSparesTheNextLock();

private:
    QDBusConnection busConnection(const QString& name) const {
        return QDBusConnection::connectToBus(m_logind->address(), name);
    }
    bool holdAndWait(Workspace& workspace);

    std::unique_ptr<FakeLogind> m_logind;
    std::unique_ptr<Workspace> m_workspace;
};

void TestWorkspace::initTestCase() {
    m_logind = std::make_unique<FakeLogind>();
    if (!m_logind->isRunning())
        QSKIP("dbus-daemon is not installed or does not start");
    Clock::setSpeedFactor(20);
}

void TestWorkspace::init() {
    m_workspace = std::make_unique<Workspace>(busConnection("workspace"));
    QVERIFY(m_workspace->isListeningToSystemBus());
}

void TestWorkspace::cleanup() {
    m_workspace.reset();
    QDBusConnection::disconnectFromBus("workspace");
    QTRY_COMPARE(m_logind->heldLocks(), 0);
}

// Takes the lock and waits until logind has handed it over.
bool TestWorkspace::holdAndWait(Workspace& workspace) {
    workspace.holdSleepDelay();
    return QTest::qWaitFor([&] { return workspace.holdsSleepDelay(); }) && m_logind->heldLocks() == 1;
}

void TestWorkspace::prepareForSleepFromLogind_data() {
    QTest::addColumn<bool>("sleeping");
    QTest::newRow("going to sleep") << true;
    QTest::newRow("woken up") << false;
}

void TestWorkspace::prepareForSleepFromLogind() {
    QFETCH(bool, sleeping);
    QSignalSpy willSleep(m_workspace.get(), &Workspace::willSleep);
    QSignalSpy didWake(m_workspace.get(), &Workspace::didWake);

    m_logind->announce(sleeping);
    QSignalSpy& expected = sleeping ? willSleep : didWake;
    QVERIFY(expected.wait(5000));
    QCOMPARE(willSleep.count() + didWake.count(), 1);
}

void TestWorkspace::signalFromOtherSenderIsIgnored() {
    QSignalSpy willSleep(m_workspace.get(), &Workspace::willSleep);
    QDBusConnection impostor = busConnection("impostor");
    QDBusMessage signal =
        QDBusMessage::createSignal("/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep");
    signal << true;
    QVERIFY(impostor.send(signal));
    // A call on the same connection returns once the bus holds the forged signal, so the bus hands
    // it on before the real announcements made after; the wake after the sleep shows it was dropped.
    QVERIFY(impostor.interface()->isServiceRegistered(impostor.baseService()).isValid());
    QSignalSpy didWake(m_workspace.get(), &Workspace::didWake);
    m_logind->announce(true);
    m_logind->announce(false);
    QVERIFY(didWake.wait(5000));
    QCOMPARE(willSleep.count(), 1);
}

void TestWorkspace::withoutBusOnlyTestsPost() {
    QTest::ignoreMessage(QtInfoMsg, "No system bus: sleep and wake are not reported");
    Workspace workspace(QDBusConnection::connectToBus("unix:path=/nonexistent/lumetta-bus", "nobus"));
    QVERIFY(!workspace.isListeningToSystemBus());
    QSignalSpy willSleep(&workspace, &Workspace::willSleep);
    QSignalSpy didWake(&workspace, &Workspace::didWake);
    workspace.holdSleepDelay();
    workspace.postWillSleepForTests();
    workspace.releaseSleepDelayWhenSent();
    workspace.postDidWakeForTests();
    QCOMPARE(willSleep.count(), 1);
    QCOMPARE(didWake.count(), 1);
    QVERIFY(!workspace.holdsSleepDelay());
    QVERIFY(m_logind->inhibitCalls().isEmpty());
}

void TestWorkspace::sleepDelayIsOneLogindDelayLock() {
    const auto callsBefore = m_logind->inhibitCalls().size();
    QVERIFY(holdAndWait(*m_workspace));
    m_workspace->holdSleepDelay();
    QCOMPARE(m_logind->inhibitCalls().mid(callsBefore), QList<QStringList>{sleepDelayRequest});

    m_workspace->releaseSleepDelay();
    QVERIFY(!m_workspace->holdsSleepDelay());
    QTRY_COMPARE(m_logind->heldLocks(), 0);
}

// The server never answers and no sleep was announced (so no limit runs): only the request
// leaving can end the delay.
void TestWorkspace::sleepDelayWaitsForRequestsUnderWay() {
    QVERIFY(holdAndWait(*m_workspace));
    UnansweredWrite write;
    write.start();

    m_workspace->releaseSleepDelayWhenSent();
    QVERIFY(m_workspace->holdsSleepDelay());
    QTRY_VERIFY(!m_workspace->holdsSleepDelay());
    QVERIFY(write.arrived());
    QTRY_COMPARE(m_logind->heldLocks(), 0);

    // With nothing under way, at once.
    QVERIFY(holdAndWait(*m_workspace));
    m_workspace->releaseSleepDelayWhenSent();
    QVERIFY(!m_workspace->holdsSleepDelay());
}

void TestWorkspace::sleepDelayEndsAtItsLimit() {
    QVERIFY(holdAndWait(*m_workspace));
    QElapsedTimer sinceAnnouncement;
    sinceAnnouncement.start();
    m_logind->announce(true);
    QTRY_VERIFY(!m_workspace->holdsSleepDelay());
    QVERIFY(sinceAnnouncement.elapsed() >= Clock::milliseconds(3.0) - 5);
    QTRY_COMPARE(m_logind->heldLocks(), 0);
}

// Woken before the write waited for has left and before the limit: neither may end the lock
// taken after the wake.
void TestWorkspace::anEarlierSleepSparesTheNextLock() {
    QVERIFY(holdAndWait(*m_workspace));
    UnansweredWrite write;
    m_workspace->postWillSleepForTests();
    write.start();
    m_workspace->releaseSleepDelayWhenSent();
    m_workspace->postDidWakeForTests();
    m_workspace->holdSleepDelay();

    QTRY_VERIFY(write.arrived());
    QVERIFY(waitOnClock(4));
    QVERIFY(m_workspace->holdsSleepDelay());
    QCOMPARE(m_logind->heldLocks(), 1);
}

QTEST_MAIN(TestWorkspace)
#include "tst_workspace.moc"
