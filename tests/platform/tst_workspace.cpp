#include "platform/Workspace.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

// Sleep and wake from logind's PrepareForSleep, on a private bus standing in for the system bus.
class WorkspaceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void prepareForSleepFromLogind_data();
    void prepareForSleepFromLogind();
    void signalFromOtherSenderIsIgnored();
    void withoutBusOnlyTestsPost();

private:
    static void emitPrepareForSleep(QDBusConnection& from, bool sleeping);
    QProcess m_daemon;
    QString m_address;
};

void WorkspaceTest::initTestCase() {
    const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
    if (daemon.isEmpty())
        QSKIP("dbus-daemon is not installed");
    m_daemon.start(daemon, {"--session", "--nofork", "--print-address=1"});
    QVERIFY(m_daemon.waitForStarted());
    QTRY_VERIFY(m_daemon.canReadLine());
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    QDBusConnection logind = QDBusConnection::connectToBus(m_address, "logind");
    QVERIFY(logind.isConnected());
    QVERIFY(logind.registerService("org.freedesktop.login1"));
}

void WorkspaceTest::cleanupTestCase() {
    m_daemon.kill();
    m_daemon.waitForFinished();
}

void WorkspaceTest::emitPrepareForSleep(QDBusConnection& from, bool sleeping) {
    QDBusMessage signal =
        QDBusMessage::createSignal("/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep");
    signal << sleeping;
    QVERIFY(from.send(signal));
}

void WorkspaceTest::prepareForSleepFromLogind_data() {
    QTest::addColumn<bool>("sleeping");
    QTest::newRow("going to sleep") << true;
    QTest::newRow("woken up") << false;
}

void WorkspaceTest::prepareForSleepFromLogind() {
    QFETCH(bool, sleeping);
    Workspace workspace(QDBusConnection::connectToBus(m_address, "workspace"));
    QVERIFY(workspace.isListeningToSystemBus());
    QSignalSpy willSleep(&workspace, &Workspace::willSleep);
    QSignalSpy didWake(&workspace, &Workspace::didWake);

    QDBusConnection logind("logind");
    emitPrepareForSleep(logind, sleeping);
    QSignalSpy& expected = sleeping ? willSleep : didWake;
    QVERIFY(expected.wait(5000));
    QCOMPARE(willSleep.count() + didWake.count(), 1);
}

void WorkspaceTest::signalFromOtherSenderIsIgnored() {
    Workspace workspace(QDBusConnection::connectToBus(m_address, "workspace"));
    QSignalSpy willSleep(&workspace, &Workspace::willSleep);
    QDBusConnection impostor = QDBusConnection::connectToBus(m_address, "impostor");
    emitPrepareForSleep(impostor, true);
    // The real announcement after the forged one shows the forged one was delivered and dropped.
    QDBusConnection logind("logind");
    emitPrepareForSleep(logind, true);
    QVERIFY(willSleep.wait(5000));
    QTest::qWait(100);
    QCOMPARE(willSleep.count(), 1);
}

void WorkspaceTest::withoutBusOnlyTestsPost() {
    QTest::ignoreMessage(QtInfoMsg, "No system bus: sleep and wake are not reported");
    Workspace workspace(QDBusConnection::connectToBus("unix:path=/nonexistent/lumetta-bus", "nobus"));
    QVERIFY(!workspace.isListeningToSystemBus());
    QSignalSpy willSleep(&workspace, &Workspace::willSleep);
    QSignalSpy didWake(&workspace, &Workspace::didWake);
    workspace.postWillSleepForTests();
    workspace.postDidWakeForTests();
    QCOMPARE(willSleep.count(), 1);
    QCOMPARE(didWake.count(), 1);
}

QTEST_MAIN(WorkspaceTest)
#include "tst_workspace.moc"
