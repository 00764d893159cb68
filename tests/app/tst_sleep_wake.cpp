// Lamps off at sleep and on at wake, only while the sleep option reads as the text "1"; while it
// is on, logind's delay lock holds the sleep back until the switch-off writes are out.
#include "app/RZLumettaAppDelegate.h"
#include "bridge/RZJSONConnection.h"
#include "model/SettingsKeys.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "sim/SimBridge.h"
#include "support/FakeLogind.h"
#include "support/IsolatedSettings.h"
#include "support/LampRequests.h"
#include "support/LoopbackAddresses.h"
#include "support/WaitOnClock.h"

#include <QtTest>

namespace {

const QString username = QStringLiteral("00112233445566778899AABBCCDDEEFF");

// The "on" values the bridge was sent, one per lamp state write.
QList<bool> onWrites(const SimBridge& bridge) {
    QList<bool> writes;
    for (const LampRequest& write : stateWrites(bridge))
        writes << write.body.value(QStringLiteral("on")).toBool();
    return writes;
}

} // namespace

class TestSleepWake : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void switchesLampsByOption_data();
    void switchesLampsByOption();
    void unreadableBridgeGetsNothing_data();
    void unreadableBridgeGetsNothing();
    void sleepWaitsForTheSwitchOffWrites();
    void wakeReadIsTriedAgainUntilTheBridgeAnswers_data();
    void wakeReadIsTriedAgainUntilTheBridgeAnswers();

private:
    void launch();
    void noteAndSettle(void (Workspace::*post)());

    std::unique_ptr<FakeLogind> m_logind;
    std::unique_ptr<IsolatedSettings> m_settings;
    std::unique_ptr<SimBridge> m_bridge;
    std::unique_ptr<RZLumettaAppDelegate> m_delegate;
};

// The application's workspace listens on the system bus, which becomes the stand-in's.
void TestSleepWake::initTestCase() {
    m_logind = std::make_unique<FakeLogind>();
    QVERIFY2(m_logind->isRunning(), "needs dbus-daemon (scripts/install-deps)");
    m_logind->becomeSystemBus();
    QVERIFY(Workspace::shared().isListeningToSystemBus());
}

void TestSleepWake::init() {
    m_settings = std::make_unique<IsolatedSettings>();
    m_bridge = std::make_unique<SimBridge>();
    QVERIFY(m_bridge->listen());
    m_bridge->addLight(QStringLiteral("Desk"));
    m_bridge->addLight(QStringLiteral("Hall"));
    m_bridge->addUser(username);
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setObject(m_bridge->hostWithPort(), LumettaHostPrefKey);
    defaults.setObject(username, LumettaAPIUsernamePrefKey);
}

void TestSleepWake::cleanup() {
    m_delegate.reset();
    QTRY_VERIFY(RZJSONConnection::activeConnections().isEmpty());
    Workspace::shared().releaseSleepDelay();
    QTRY_COMPARE(m_logind->heldLocks(), 0);
    m_bridge.reset();
    m_settings.reset();
}

// The part of the launch that registers for sleep and wake, with the options as stored now.
void TestSleepWake::launch() {
    m_delegate = std::make_unique<RZLumettaAppDelegate>();
    m_delegate->fileNotifications();
}

// Posts the note and waits until every request it started has been answered.
void TestSleepWake::noteAndSettle(void (Workspace::*post)()) {
    (Workspace::shared().*post)();
    QTRY_VERIFY(RZJSONConnection::activeConnections().isEmpty());
}

void TestSleepWake::switchesLampsByOption_data() {
    QTest::addColumn<QVariant>("option");
    QTest::addColumn<bool>("switches");
    QTest::newRow("Boolean on") << QVariant(true) << true;
    QTest::newRow("text \"1\"") << QVariant(QString("1")) << true;
    QTest::newRow("text \"true\"") << QVariant(QString("true")) << false;
    QTest::newRow("Boolean off") << QVariant(false) << false;
    QTest::newRow("absent") << QVariant() << false;
}

void TestSleepWake::switchesLampsByOption() {
    QFETCH(QVariant, option);
    QFETCH(bool, switches);
    UserDefaults::standardUserDefaults().setObject(option, LumettaSleepMode);
    const auto inhibitsBefore = m_logind->inhibitCalls().size();
    launch();
    const int delayLocks = switches ? 1 : 0;
    QTRY_COMPARE(m_logind->heldLocks(), delayLocks);
    // logind counts the lock before its answer reaches us.
    QTRY_COMPARE(Workspace::shared().holdsSleepDelay(), switches);

    noteAndSettle(&Workspace::postWillSleepForTests);
    QCOMPARE(onWrites(*m_bridge), switches ? QList<bool>({false, false}) : QList<bool>());
    QTRY_COMPARE(m_logind->heldLocks(), 0);

    noteAndSettle(&Workspace::postDidWakeForTests);
    QCOMPARE(onWrites(*m_bridge), switches ? QList<bool>({false, false, true, true}) : QList<bool>());
    if (!switches)
        QVERIFY(m_bridge->requests().isEmpty());
    // Taken again after the wake, for the next sleep.
    QTRY_COMPARE(m_logind->heldLocks(), delayLocks);
    QTRY_COMPARE(Workspace::shared().holdsSleepDelay(), switches);
    QCOMPARE(m_logind->inhibitCalls().size() - inhibitsBefore, 2 * delayLocks);
}

void TestSleepWake::unreadableBridgeGetsNothing_data() {
    QTest::addColumn<bool>("reachable");
    QTest::newRow("username not accepted") << true;
    QTest::newRow("nobody listens at the host") << false;
}

// With nothing to write, the sleep goes on as soon as the read is over, well before the limit.
void TestSleepWake::unreadableBridgeGetsNothing() {
    QFETCH(bool, reachable);
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setBool(true, LumettaSleepMode);
    defaults.setObject(QStringLiteral("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"), LumettaAPIUsernamePrefKey);
    if (!reachable)
        m_bridge.reset(new SimBridge());
    launch();
    QTRY_COMPARE(m_logind->heldLocks(), 1);

    noteAndSettle(&Workspace::postWillSleepForTests);
    QTRY_COMPARE_WITH_TIMEOUT(m_logind->heldLocks(), 0, 1500);
    noteAndSettle(&Workspace::postDidWakeForTests);

    if (reachable)
        QCOMPARE(m_bridge->requests().size(), 2);
    QVERIFY(onWrites(*m_bridge).isEmpty());
}

// The bridge takes 1.5 s to answer a write and the lock's limit is 3 s: a lock that goes while
// both writes are still unanswered went once they were out.
void TestSleepWake::sleepWaitsForTheSwitchOffWrites() {
    UserDefaults::standardUserDefaults().setBool(true, LumettaSleepMode);
    launch();
    QTRY_COMPARE(m_logind->heldLocks(), 1);
    connect(m_bridge.get(), &SimBridge::requestReceived, this, [this](const SimRequest& request) {
        m_bridge->setReplyDelay(request.method == QLatin1String("PUT") ? 1500 : 0);
    });
    int unansweredAtRelease = -1;
    QObject watch;
    connect(m_logind.get(), &FakeLogind::lockReleased, &watch,
            [&] { unansweredAtRelease = int(RZJSONConnection::activeConnections().size()); });

    m_logind->announce(true);
    QTRY_VERIFY(unansweredAtRelease >= 0);
    QCOMPARE(unansweredAtRelease, 2);
    QTRY_VERIFY(RZJSONConnection::activeConnections().isEmpty());
    QCOMPARE(onWrites(*m_bridge), QList<bool>({false, false}));

    m_logind->announce(false);
    QTRY_COMPARE(onWrites(*m_bridge), QList<bool>({false, false, true, true}));
    QTRY_COMPARE(m_logind->heldLocks(), 1);
}

void TestSleepWake::wakeReadIsTriedAgainUntilTheBridgeAnswers_data() {
    QTest::addColumn<QString>("situation");
    QTest::newRow("the network is back 5 s after the wake") << "back";
    QTest::newRow("the bridge never answers") << "never";
    QTest::newRow("sleep again before it answers") << "sleep";
}

// Every read fails while the network is still down; one is made every 2 s, for 30 s at most, and
// the first that the bridge answers switches the lamps on.
void TestSleepWake::wakeReadIsTriedAgainUntilTheBridgeAnswers() {
    QFETCH(QString, situation);
    Clock::setSpeedFactor(10);
    const quint16 port = refusedLoopbackPort();
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setBool(true, LumettaSleepMode);
    defaults.setObject(QStringLiteral("127.0.0.1:%1").arg(port), LumettaHostPrefKey);
    if (situation != "back") {
        // Every read reaches it and fails.
        defaults.setObject(m_bridge->hostWithPort(), LumettaHostPrefKey);
        m_bridge->setFault(SimFault::CloseAtOnce);
    }
    launch();
    Workspace::shared().postDidWakeForTests();

    if (situation == "back") {
        QVERIFY(waitOnClock(5));
        m_bridge.reset(new SimBridge());
        QVERIFY(m_bridge->listen(port));
        m_bridge->addLight(QStringLiteral("Desk"));
        m_bridge->addLight(QStringLiteral("Hall"));
        m_bridge->addUser(username);
        QTRY_COMPARE_WITH_TIMEOUT(onWrites(*m_bridge), QList<bool>({true, true}), Clock::milliseconds(3) + 5000);
        QVERIFY(waitOnClock(5));
        QCOMPARE(m_bridge->requests().size(), 3);
    } else if (situation == "never") {
        QVERIFY(waitOnClock(35));
        const auto reads = m_bridge->requests().size();
        // About one try every 2 s after the last one failed, each of which the transport may repeat
        // once on a fresh connection.
        QVERIFY2(reads >= 10 && reads <= 32, qPrintable(QString::number(reads)));
        QVERIFY(waitOnClock(5));
        QCOMPARE(m_bridge->requests().size(), reads);
    } else {
        QVERIFY(waitOnClock(5));
        m_bridge->setFault(SimFault::None);
        noteAndSettle(&Workspace::postWillSleepForTests);
        m_bridge->clearRequests();
        QVERIFY(waitOnClock(10));
        QVERIFY(m_bridge->requests().isEmpty());
    }
    Clock::setSpeedFactor(1);
}

QTEST_MAIN(TestSleepWake)
#include "tst_sleep_wake.moc"
