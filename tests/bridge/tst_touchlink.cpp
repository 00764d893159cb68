// Touchlink through the bridge's configuration, against the simulated bridge: what is sent, and
// what the completion is told for each answer, once and never before the call has returned.
#include "bridge/RZHue.h"
#include "platform/Timer.h"
#include "support/BridgeFixture.h"
#include "support/LoopbackAddresses.h"
#include "support/WaitOnClock.h"

#include <QElapsedTimer>
#include <QTest>

namespace {

// The text the completion gets when the bridge stays silent past the 10-second check.
const QString noResponse = QStringLiteral("No response after 10 sec");

// atMilliseconds is the real time of the latest call, measured from just before the trigger.
struct Outcome {
    QElapsedTimer sinceStart;
    int calls = 0;
    bool success = false;
    QString text;
    qint64 atMilliseconds = -1;
};

// Starts touchlink on `hue` and records every completion call.
std::shared_ptr<Outcome> triggerTouchlink(const std::shared_ptr<RZHue>& hue) {
    auto outcome = std::make_shared<Outcome>();
    // Started before triggering, so even a call made inside triggerTouchlinkWithCompletion would
    // be timed.
    outcome->sinceStart.start();
    hue->triggerTouchlinkWithCompletion([outcome](bool success, QString text) {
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
    // Shortens the clock's 10-second check. The tests take its real length from
    // Clock::milliseconds(10).
    void initTestCase() { Clock::setSpeedFactor(20); }

    void outcomes_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("text");
        // On success the completion text is the bridge's raw JSON answer.
        QTest::newRow("bridge starts the search") << "" << true << R"([{"success":{"/config/touchlink":true}}])";
        QTest::newRow("username not accepted") << "unknown user" << false << "unauthorized user";
        QTest::newRow("HTTP error") << "status 500" << false << "The bridge answered with HTTP status 500";
        QTest::newRow("answer that is not JSON") << "garbage" << false << "The bridge's answer is not readable";
        // A readable answer with no success entry fails and passes the body on as the text.
        QTest::newRow("answer without a success entry") << "empty list" << false << "[]";
        QTest::newRow("bridge never answers") << "silent" << false << noResponse;
    }
    void outcomes() {
        QFETCH(QString, situation);
        QFETCH(bool, success);
        QFETCH(QString, text);
        BridgeFixture bridge;
        const QString path = "/api/" + bridge.username + "/config";
        if (situation == "status 500")
            bridge.sim.setReplyOverride("PUT", path, 500, "[]");
        if (situation == "garbage")
            bridge.sim.setReplyOverride("PUT", path, 200, "<html>");
        if (situation == "empty list")
            bridge.sim.setReplyOverride("PUT", path, 200, "[]");
        if (situation == "silent")
            bridge.sim.setFault(SimFault::Drop);
        // The simulator does not know "stranger", so it answers as for an unknown user.
        const auto hue = situation == "unknown user" ? RZHue::initWithHueHost(bridge.sim.hostWithPort(), "stranger")
                                                     : bridge.freshHue();

        const auto outcome = triggerTouchlink(hue);
        // Checked straight after the trigger returns: the completion must never run synchronously.
        QCOMPARE(outcome->calls, 0);
        // The wait covers the full 10-second check plus 5 s of slack for the silent case.
        QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, Clock::milliseconds(10) + 5000);
        QCOMPARE(outcome->success, success);
        QCOMPARE(outcome->text, text);
        // The silent case must fire no earlier than the check (10 ms tolerance); every other
        // answer must arrive before it.
        if (text == noResponse)
            QVERIFY(outcome->atMilliseconds >= Clock::milliseconds(10) - 10);
        else
            QVERIFY(outcome->atMilliseconds < Clock::milliseconds(10));
        // Exactly one PUT to the config path, whose body turns touchlink on.
        QCOMPARE(bridge.sim.requests().size(), 1);
        QCOMPARE(bridge.lastRequest().method, QStringLiteral("PUT"));
        QCOMPARE(bridge.lastRequest().path, situation == "unknown user" ? "/api/stranger/config" : path);
        QCOMPARE(bridge.lastRequest().body, QJsonValue(QJsonObject{{"touchlink", true}}));
        // Past the check, the count must still be 1, so an answer and the timeout never both
        // report.
        QVERIFY(waitOnClock(11)); // past the 10-second check
        QCOMPARE(outcome->calls, 1);
    }

    // A bridge that cannot be reached, or no bridge address at all, fails at once with the reason.
    void unreachableFailsAtOnce_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("text");
        QTest::newRow("nobody listens at the host") << refusedLoopbackHost() << QString();
        QTest::newRow("no host") << QString() << "The bridge has no valid address";
    }
    void unreachableFailsAtOnce() {
        QFETCH(QString, host);
        QFETCH(QString, text);
        const auto outcome = triggerTouchlink(RZHue::initWithHueHost(host, "0123456789ABCDEF0123456789ABCDEF"));
        QCOMPARE(outcome->calls, 0);
        // The wait ends before the 10-second check, so the failure must come from the connection
        // itself, not from the timeout.
        QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, Clock::milliseconds(10) - 10);
        QVERIFY(!outcome->success);
        QVERIFY(!outcome->text.isEmpty());
        QVERIFY(outcome->text != noResponse);
        if (!text.isNull())
            QCOMPARE(outcome->text, text);
        QVERIFY(waitOnClock(11));
        QCOMPARE(outcome->calls, 1);
    }
};

QTEST_MAIN(TestTouchlink)
#include "tst_touchlink.moc"
