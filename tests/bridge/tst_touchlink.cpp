#include "bridge/RZHue.h"
#include "platform/Timer.h"
#include "sim/TouchlinkServer.h"
#include "support/LoopbackAddresses.h"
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

// The host of this program's bridge, whose touchlink server listens on the fixed port.
QString bridgeHost() {
    return ownLoopbackAddress().toString();
}

// Starts touchlink on `hue` and records every completion call.
std::shared_ptr<Outcome> triggerTouchlink(const std::shared_ptr<RZHue>& hue) {
    auto outcome = std::make_shared<Outcome>();
    outcome->sinceStart.start();
    hue->triggerTouchlinkWithCompletion([outcome](bool success, QString text) {
        ++outcome->calls;
        outcome->success = success;
        outcome->text = text;
        outcome->atMilliseconds = outcome->sinceStart.elapsed();
    });
    return outcome;
}

std::shared_ptr<Outcome> triggerTouchlink(const QString& host) {
    return triggerTouchlink(RZHue::initWithHueHost(host, "0123456789ABCDEF0123456789ABCDEF"));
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
        const QString host = bridgeHost();
        QTest::newRow("success with further text")
            << host << true << QList{success} << false << true << QString(success);
        QTest::newRow("echo, then failure")
            << host << true << QList<QByteArray>{"[Link,Touchlink]\n", failure} << false << false << QString(failure);
        QTest::newRow("both markers count as success") << host << true << QList{both} << false << true << QString(both);
        QTest::newRow("line that is not UTF-8 is skipped")
            << host << true << QList<QByteArray>{"\xff\xfe\n", success} << false << true << QString(success);
        QTest::newRow("host with the REST port")
            << host + ":8080" << true << QList{success} << false << true << QString(success);
        QTest::newRow("no listener") << host << false << QList<QByteArray>{} << false << false << noResponse;
        QTest::newRow("only other lines")
            << host << true << QList<QByteArray>{"[Link,Touchlink]\n"} << false << false << noResponse;
        QTest::newRow("bridge closes") << host << true << QList<QByteArray>{} << true << false << noResponse;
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
            QVERIFY(bridge.listen(ownLoopbackAddress()));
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
        QVERIFY(bridge.listen(ownLoopbackAddress()));
        bridge.setReplyLines({});
        const auto outcome = triggerTouchlink(bridgeHost());
        qint64 droppedAt = -1;
        connect(&bridge, &TouchlinkServer::clientDisconnected, this,
                [&droppedAt, outcome] { droppedAt = outcome->sinceStart.elapsed(); });

        QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, Clock::milliseconds(10) + 5000);
        QVERIFY2(droppedAt >= Clock::milliseconds(5) - 10, QByteArray::number(droppedAt));
        QVERIFY2(droppedAt < outcome->atMilliseconds, QByteArray::number(droppedAt));
        QCOMPARE(outcome->text, noResponse);
        QVERIFY(outcome->atMilliseconds >= Clock::milliseconds(10) - 10);
    }

    // The first command's check must not end the second one, which has its own 10 seconds.
    void secondTriggerOnTheSameObjectKeepsItsOwnTime() {
        TouchlinkServer bridge;
        QVERIFY(bridge.listen(ownLoopbackAddress()));
        bridge.setReplyLines({});
        const auto hue = RZHue::initWithHueHost(bridgeHost(), "0123456789ABCDEF0123456789ABCDEF");
        const auto first = triggerTouchlink(hue);
        QVERIFY(waitOnClock(4));
        const auto second = triggerTouchlink(hue);

        QVERIFY(waitOnClock(8)); // past the first command's check
        QCOMPARE(second->calls, 0);
        QTRY_COMPARE_WITH_TIMEOUT(second->calls, 1, Clock::milliseconds(10) + 5000);
        QCOMPARE(second->text, noResponse);
        QVERIFY(second->atMilliseconds >= Clock::milliseconds(10) - 10);
        QCOMPARE(first->calls, 0);
        QCOMPARE(bridge.commandsReceived().size(), 2);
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
