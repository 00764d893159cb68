#include "bridge/RZHue.h"
#include "platform/Timer.h"
#include "sim/TouchlinkServer.h"
#include "support/WaitOnClock.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString noResponse = QStringLiteral("No response after 10 sec");

struct Outcome {
    QElapsedTimer sinceStart;
    int calls = 0;
    bool success = false;
    QString text;
    qint64 atMilliseconds = -1;
};

// Starts touchlink on a fresh bridge object and records every completion call.
std::shared_ptr<Outcome> triggerTouchlink(const QString& host) {
    auto outcome = std::make_shared<Outcome>();
    outcome->sinceStart.start();
    RZHue::initWithHueHost(host, "0123456789ABCDEF0123456789ABCDEF")
        ->triggerTouchlinkWithCompletion([outcome](bool success, QString text) {
            ++outcome->calls;
            outcome->success = success;
            outcome->text = text;
            outcome->atMilliseconds = outcome->sinceStart.elapsed();
        });
    return outcome;
}

} // namespace

class TestTouchlink : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Clock::setSpeedFactor(20); }

    void outcomes_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("listening");
        QTest::addColumn<QList<QByteArray>>("replies");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("text");

        const QByteArray success = "[Link,Touchlink,success,NwkAddr=0x5a1e]\n";
        const QByteArray failure = "[Link,Touchlink,failed,no lamp]\n";
        const QByteArray both = "[Link,Touchlink,failed] [Link,Touchlink,success]\n";
        QTest::newRow("success with further text")
            << "127.0.0.1" << true << QList{success} << false << true << QString(success);
        QTest::newRow("echo, then failure") << "127.0.0.1" << true << QList<QByteArray>{"[Link,Touchlink]\n", failure}
                                            << false << false << QString(failure);
        QTest::newRow("both markers count as success")
            << "127.0.0.1" << true << QList{both} << false << true << QString(both);
        QTest::newRow("line that is not UTF-8 is skipped")
            << "127.0.0.1" << true << QList<QByteArray>{"\xff\xfe\n", success} << false << true << QString(success);
        QTest::newRow("host with the REST port")
            << "127.0.0.1:8080" << true << QList{success} << false << true << QString(success);
        QTest::newRow("no listener") << "127.0.0.1" << false << QList<QByteArray>{} << false << false << noResponse;
        QTest::newRow("only other lines")
            << "127.0.0.1" << true << QList<QByteArray>{"[Link,Touchlink]\n"} << false << false << noResponse;
        QTest::newRow("bridge closes") << "127.0.0.1" << true << QList<QByteArray>{} << true << false << noResponse;
    }
    void outcomes() {
        QFETCH(QString, host);
        QFETCH(bool, listening);
        QFETCH(QList<QByteArray>, replies);
        QFETCH(bool, closes);
        QFETCH(bool, success);
        QFETCH(QString, text);

        TouchlinkServer bridge;
        if (listening)
            QVERIFY(bridge.listen());
        bridge.setReplyLines(replies);
        bridge.setClosesAfterCommand(closes);
        const auto outcome = triggerTouchlink(host);
        QCOMPARE(outcome->calls, 0);

        QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, Clock::milliseconds(10) + 5000);
        QCOMPARE(outcome->success, success);
        QCOMPARE(outcome->text, text);
        if (text == noResponse)
            QVERIFY(outcome->atMilliseconds >= Clock::milliseconds(10) - 10);
        else
            QVERIFY(outcome->atMilliseconds < Clock::milliseconds(10));
        if (listening)
            QCOMPARE(bridge.commandsReceived(), QList<QByteArray>{"[Link,Touchlink]\n"});
        QVERIFY(waitOnClock(11)); // past the 10-second check
        QCOMPARE(outcome->calls, 1);
    }

    void silentBridgeIsLeftAfterFiveSecondsAndReportedAtTen() {
        TouchlinkServer bridge;
        QVERIFY(bridge.listen());
        bridge.setReplyLines({});
        const auto outcome = triggerTouchlink("127.0.0.1");
        qint64 droppedAt = -1;
        connect(&bridge, &TouchlinkServer::clientDisconnected, this,
                [&droppedAt, outcome] { droppedAt = outcome->sinceStart.elapsed(); });

        QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, Clock::milliseconds(10) + 5000);
        QVERIFY(droppedAt >= Clock::milliseconds(5) - 10);
        QVERIFY(droppedAt < outcome->atMilliseconds);
        QCOMPARE(outcome->text, noResponse);
        QVERIFY(outcome->atMilliseconds >= Clock::milliseconds(10) - 10);
    }

    void missingHostFailsBeforeTheCallReturns() {
        const auto outcome = triggerTouchlink(QString());
        QCOMPARE(outcome->calls, 1);
        QVERIFY(!outcome->success);
        QVERIFY(!outcome->text.isEmpty());
        QVERIFY(outcome->text != noResponse);
        QVERIFY(waitOnClock(11)); // past the 10-second check
        QCOMPARE(outcome->calls, 1);
    }
};

QTEST_MAIN(TestTouchlink)
#include "tst_touchlink.moc"
