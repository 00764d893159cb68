// Lamps off at sleep and on at wake, only while the sleep option reads as the text "1".
#include "app/RZLumettaAppDelegate.h"
#include "bridge/RZJSONConnection.h"
#include "model/SettingsKeys.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "sim/SimBridge.h"
#include "support/IsolatedSettings.h"

#include <QtTest>

namespace {

const QString username = QStringLiteral("00112233445566778899AABBCCDDEEFF");

// The "on" values the bridge was sent, one per lamp state write.
QList<bool> onWrites(const SimBridge& bridge) {
    QList<bool> writes;
    for (const auto& request : bridge.requests())
        if (request.method == QLatin1String("PUT") && request.path.endsWith(QLatin1String("/state")))
            writes << request.body.toObject().value(QStringLiteral("on")).toBool();
    return writes;
}

} // namespace

class TestSleepWake : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void switchesLampsByOption_data();
    void switchesLampsByOption();
    void unreadableBridgeGetsNothing_data();
    void unreadableBridgeGetsNothing();

private:
    void noteAndSettle(void (Workspace::*post)());

    std::unique_ptr<IsolatedSettings> m_settings;
    std::unique_ptr<SimBridge> m_bridge;
    std::unique_ptr<RZLumettaAppDelegate> m_delegate;
};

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
    m_delegate = std::make_unique<RZLumettaAppDelegate>();
    m_delegate->fileNotifications();
}

void TestSleepWake::cleanup() {
    m_delegate.reset();
    QTRY_VERIFY(RZJSONConnection::activeConnections().isEmpty());
    m_bridge.reset();
    m_settings.reset();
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

    noteAndSettle(&Workspace::postWillSleepForTests);
    QCOMPARE(onWrites(*m_bridge), switches ? QList<bool>({false, false}) : QList<bool>());

    noteAndSettle(&Workspace::postDidWakeForTests);
    QCOMPARE(onWrites(*m_bridge), switches ? QList<bool>({false, false, true, true}) : QList<bool>());
    if (!switches)
        QVERIFY(m_bridge->requests().isEmpty());
}

void TestSleepWake::unreadableBridgeGetsNothing_data() {
    QTest::addColumn<bool>("reachable");
    QTest::newRow("username not accepted") << true;
    QTest::newRow("nobody listens at the host") << false;
}

void TestSleepWake::unreadableBridgeGetsNothing() {
    QFETCH(bool, reachable);
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setBool(true, LumettaSleepMode);
    defaults.setObject(QStringLiteral("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"), LumettaAPIUsernamePrefKey);
    if (!reachable)
        m_bridge.reset(new SimBridge());

    noteAndSettle(&Workspace::postWillSleepForTests);
    noteAndSettle(&Workspace::postDidWakeForTests);

    if (reachable)
        QCOMPARE(m_bridge->requests().size(), 2);
    QVERIFY(onWrites(*m_bridge).isEmpty());
}

QTEST_MAIN(TestSleepWake)
#include "tst_sleep_wake.moc"
