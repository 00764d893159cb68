// The built program on a real X server with a tray host: a first run against a simulated bridge
// stays up, puts its icon into the tray and shows the preferences, then the discovery sheet, and
// pairs once the bridge's link button has been pressed.
// Runs under scripts/xvfb-run-tray (tst_tray_smoke.cmake); elsewhere there is nothing to check.
#include "sim/SimBridge.h"
#include "support/DesktopDriver.h"
#include "support/PrivateSessionBus.h"
#include "support/StopProcess.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

namespace {

int readsOfBridge(const SimBridge& bridge) {
    int count = 0;
    for (const auto& request : bridge.requests())
        count += request.method == QLatin1String("GET") && request.path.startsWith(QLatin1String("/api/"));
    return count;
}

// A read under a username the bridge made up at a registration.
bool readAsRegisteredUser(const SimBridge& bridge) {
    for (const auto& request : bridge.requests()) {
        const QString user = request.path.section(u'/', 2, 2);
        if (request.method == QLatin1String("GET") && bridge.users().contains(user))
            return true;
    }
    return false;
}

} // namespace

class TestTraySmoke : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void firstRunOnDesktop();
    void cleanupTestCase();

private:
    QTemporaryDir m_home;
    // A session bus of the test's own: nothing the program tells the desktop reaches a real one.
    PrivateSessionBus m_sessionBus;
    SimBridge m_bridge;
    QUdpSocket m_silentSsdpTarget;
    QProcess m_lumetta;
};

void TestTraySmoke::initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs X11 with a tray; the _x11 run of this test has one");
    for (const char* tool : {"xdotool", "xwininfo", "import"}) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(tool)));
    }
    QVERIFY2(m_sessionBus.isRunning(), "needs dbus-daemon (scripts/install-deps)");
    QVERIFY(m_bridge.listen());
    m_bridge.setAutoPressLinkAfter(1);
    QVERIFY(m_silentSsdpTarget.bind(QHostAddress::LocalHost, 0));
}

void TestTraySmoke::firstRunOnDesktop() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
    environment.insert("XDG_DATA_HOME", m_home.filePath("data"));
    environment.insert("XDG_RUNTIME_DIR", m_home.path());
    environment.insert("DBUS_SESSION_BUS_ADDRESS", m_sessionBus.address());
    environment.insert("LUMETTA_DISCOVERY_URL", QStringLiteral("http://%1/").arg(m_bridge.hostWithPort()));
    environment.insert("LUMETTA_SSDP_TARGET", QStringLiteral("127.0.0.1:%1").arg(m_silentSsdpTarget.localPort()));
    m_lumetta.setProcessEnvironment(environment);
    m_lumetta.setProcessChannelMode(QProcess::ForwardedChannels);
    m_lumetta.start(QStringLiteral(LUMETTA_BINARY_DIR "/app/lumetta"), {});
    QVERIFY(m_lumetta.waitForStarted());

    QTRY_VERIFY_WITH_TIMEOUT(DesktopDriver::windowTitled("Lumetta Preferences").has_value(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(DesktopDriver::trayIconOf("lumetta").has_value(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(DesktopDriver::windowTitled("Find Hue Bridge").has_value(), 15000);
    // Discovery named the simulated bridge, and registration reads it with the new username.
    QTRY_VERIFY_WITH_TIMEOUT(readsOfBridge(m_bridge) > 0, 15000);
    // The registration proposes no username; the bridge's own is stored and read with.
    QTRY_VERIFY_WITH_TIMEOUT(readAsRegisteredUser(m_bridge), 15000);

    QVERIFY(!m_lumetta.waitForFinished(2000));
    QCOMPARE(m_lumetta.state(), QProcess::Running);
    const QString shot = QStringLiteral(LUMETTA_BINARY_DIR "/tray-smoke-first-run.png");
    QVERIFY(DesktopDriver::runTool("import", {"-window", "root", shot}));
    QVERIFY(QFileInfo(shot).size() > 0);
}

void TestTraySmoke::cleanupTestCase() {
    stopProcess(m_lumetta);
}

QTEST_MAIN(TestTraySmoke)
#include "tst_tray_smoke.moc"
